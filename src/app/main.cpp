/*
 * Hands the command-line arguments to runQuillory and returns its exit code.
 */
#include "app/startup.h"

int main(int argc, char *argv[])
{
    return runQuillory(argc, argv);
}
