// The engine's installer library of a portable installation, shipped as
// "BDEInst.dll" beside install.sh. The SQLite engine needs no registration:
// the export only has to exist so that FinishDeployment goes on to write the
// program's alias, after which it deletes this file.

extern "C" __attribute__((visibility("default"))) int DllRegisterServer()
{
    return 0;
}
