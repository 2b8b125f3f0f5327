#pragma once
// The binary interface between the setup engine and a plug-in library: one export,
// RunTimeExecute, with the standard calling convention, taken by its plain name.
#include <stdint.h>

#if defined(_WIN32)
#define ZEV_PLUGIN_CALL __stdcall
#else
#define ZEV_PLUGIN_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Percent and a text to show; answers 1 while the plug-in is to go on, 0 once it is to stop.
typedef int32_t(ZEV_PLUGIN_CALL* ZevPluginProgress)(int32_t percent, const char* text);

// owner: the script window (or null). variables: comma text of name, value pairs. parameters:
// the command's parameter text. state: a cell kept from one plug-in call to the next.
// With output null the plug-in does its work and answers the length of its result text (the
// new variables, same form), or -1 for no result; called again with a buffer of that length
// + 1 bytes it writes the text there with a terminating zero.
typedef int32_t(ZEV_PLUGIN_CALL* ZevRunTimeExecute)(void* owner, const char* variables,
                                                    const char* parameters,
                                                    ZevPluginProgress progress, int32_t* state,
                                                    char* output);

// The two support libraries of the device maker, called through "Call DLL Function".
// UsbPresence.dll: how many present devices have a hardware id starting with the prefix.
typedef int32_t(ZEV_PLUGIN_CALL* ZevGetDevicePresentCount)(const char* hardwareIdPrefix);
// InfDeploy.dll: installs the INF from the folder for the device with the hardware id;
// version must be ZEV_INSTALL_DEV_VERSION, flags a combination of ZEV_INSTALL_DEV_* flags.
typedef int32_t(ZEV_PLUGIN_CALL* ZevInstallDev)(int32_t version, int32_t flags,
                                                const char* sourceFolder, const char* infName,
                                                const char* hardwareId);

enum {
  ZEV_INSTALL_DEV_VERSION = 5303,
  ZEV_INSTALL_DEV_FORCE = 1,           // replace the driver even when the present one is newer
  ZEV_INSTALL_DEV_READ_ONLY = 2,       // no file copies: the INF's files are already in place
  ZEV_INSTALL_DEV_NON_INTERACTIVE = 4  // fail instead of asking the user anything
};

#ifdef __cplusplus
}
#endif
