#pragma once

#include "ui/scriptedprompt.h"

#include <QObject>

// A test object whose test functions each start with a fresh scripted prompt
// installed, and end with none: what one test answered or recorded never
// reaches the next. Suites derive from it in place of QObject.
class PromptTest : public QObject
{
    Q_OBJECT

protected:
    ScriptedPrompt prompt;

private slots:
    void init();
    void cleanup();
};
