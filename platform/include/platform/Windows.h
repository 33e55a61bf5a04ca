#pragma once
// GDI32, WINSPOOL and KERNEL32 as the printing code calls them: printer device
// contexts on the CUPS spooler, printer settings, and the thread's last error.

#include "platform/WinBase.h"
#include "platform/WinGdi.h"
#include "platform/WinSpool.h"
