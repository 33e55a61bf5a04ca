#pragma once
// GDI32, WINSPOOL and KERNEL32 as the printing code calls them.
