#pragma once

// The engine set-up library the installer calls once after copying the
// program's files. Only these two functions are exported.

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DBPREP_EXPORT __attribute__((visibility("default")))
#else
#define DBPREP_EXPORT
#endif

// Registers the engine through the installer library "BDEInst.dll" found in
// the directory part of path, deletes that library and writes the database
// alias Quillory for the "data" folder of that directory. Returns nothing and
// never throws; a failure is written to standard error and kept for
// FinishDeploymentError.
DBPREP_EXPORT void FinishDeployment(const char *path);

// The failure text of the last FinishDeployment call on this thread, or an
// empty text when that call did not fail. Valid until the next call.
DBPREP_EXPORT const char *FinishDeploymentError(void);

#ifdef __cplusplus
}
#endif
