#pragma once
#include "setup/platform/sim/sim_system_info.h"

// Machines that scripts are tried against.
namespace zev::sim::profiles {

// Second Edition (build 2222).
OsProfile Windows98();
OsProfile Windows2000();
OsProfile WindowsXpSp1();
OsProfile WindowsXpSp2Administrator();
// In the Users group only.
OsProfile WindowsXpSp2LimitedUser();
// Server editions with IIS 6.
OsProfile WindowsServer2003();
OsProfile WindowsServer2003Sp1();
OsProfile WindowsServer2003Sp2();
OsProfile WindowsVista();
// A 32-bit program on 64-bit Windows 7 (WOW64).
OsProfile Windows7x64();

}  // namespace zev::sim::profiles
