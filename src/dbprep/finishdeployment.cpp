// quillory-finish-deployment <installation folder>: calls FinishDeployment of
// the dbprep library for that folder, so an installer written as a shell
// script can run it. The folder needs no trailing separator. Exits 1 with the
// library's failure text when the deployment failed.

#include "dbprep/dbprep.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: %s <installation folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/')
        folder += '/';
    FinishDeployment(folder.c_str());
    if (const char *error = FinishDeploymentError(); error && *error) {
        std::fprintf(stderr, "%s\n", error);
        return 1;
    }
    return 0;
}
