/*
 * Installs the suite's scripted prompt before each test, then uninstalls it and resets it.
 */
#include "prompttest.h"

void PromptTest::init()
{
    Prompts::install(&prompt);
}

void PromptTest::cleanup()
{
    Prompts::install(nullptr);
    prompt = ScriptedPrompt();
}
