// WINSPOOL on the private scheduler: printer handles, the printer's DEVMODEW,
// driver information and paper bins, as the test PPD defines them.

#include "PrintingFixture.h"

#include <cerrno>
#include <vector>

namespace PlatformTests {
namespace {

// Checks what callers learn about a queue by name or through an open handle: its default settings,
// driver strings and input slots. Tests that need a handle open it from the fixture's queue name
// and close it themselves, while the bin queries go by name alone. Variable-sized results are
// asked for twice, first for the size or count and then for the data. This helper turns a null
// string into "(null)", so a missing member fails its comparison instead of being read through a
// null pointer.
std::u16string text(const WCHAR* s) {
    return s != nullptr ? std::u16string(s) : std::u16string(u"(null)");
}

class PrinterSettingsTest : public SpoolerTest {};

TEST_F(PrinterSettingsTest, OpensKnownQueuesAndRefusesUnknownNames) {
    HANDLE handle = nullptr;
    ASSERT_EQ(OpenPrinterW(printer.c_str(), &handle, nullptr), TRUE);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(ClosePrinter(handle), TRUE);
    // The first close ended the handle, so closing it again must be reported as an error.
    EXPECT_EQ(ClosePrinter(handle), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    for (const char16_t* name : {u"no_such_queue", u""}) {
        // Starts non-null, so the check below proves that a failed open clears the caller's
        // handle.
        HANDLE none = &handle;
        EXPECT_EQ(OpenPrinterW(name, &none, nullptr), FALSE);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
        EXPECT_EQ(errno, ENODEV);
    }
}

TEST_F(PrinterSettingsTest, DevModeCarriesThePrinterDefaultsWithTheirFieldBits) {
    HANDLE handle = nullptr;
    ASSERT_EQ(OpenPrinterW(printer.c_str(), &handle, nullptr), TRUE);
    // With no output buffer and mode 0 the call returns the byte size a DEVMODEW buffer needs.
    EXPECT_EQ(DocumentPropertiesW(nullptr, handle, printer.c_str(), nullptr, nullptr, 0),
              static_cast<LONG>(sizeof(DEVMODEW)));
    DEVMODEW dm{};
    ASSERT_EQ(DocumentPropertiesW(nullptr, handle, printer.c_str(), &dm, nullptr, DM_OUT_BUFFER),
              IDOK);
    EXPECT_EQ(text(dm.dmDeviceName), printer);
    EXPECT_EQ(dm.dmSize, sizeof(DEVMODEW));
    EXPECT_EQ(dm.dmSpecVersion, DM_SPECVERSION);
    const DWORD expected = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE |
                           DM_DUPLEX | DM_PRINTQUALITY | DM_COLLATE;
    // Masking lets the printer set further field bits without failing the test.
    EXPECT_EQ(dm.dmFields & expected, expected);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4); // *DefaultPageSize: A4
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm.dmCopies, 1);
    EXPECT_EQ(dm.dmDuplex, DMDUP_SIMPLEX); // *DefaultDuplex: None
    EXPECT_EQ(dm.dmPrintQuality, 600);     // *DefaultResolution: 600dpi
    EXPECT_EQ(text(dm.dmFormName), u"A4");
    WORD bins[8] = {};
    ASSERT_EQ(DeviceCapabilitiesW(printer.c_str(), nullptr, DC_BINS, reinterpret_cast<LPWSTR>(bins),
                                  nullptr),
              3);
    // dmDefaultSource is a short while DC_BINS fills WORDs, hence the cast; the first bin listed
    // is the default slot.
    EXPECT_EQ(dm.dmDefaultSource, static_cast<short>(bins[0])); // *DefaultInputSlot: Tray1

    // DM_IN_BUFFER: the flagged members of the input win, the rest stays.
    DEVMODEW in{};
    // Only orientation and copies are flagged, so the Letter size set below must be ignored and A4
    // must survive the merge.
    in.dmFields = DM_ORIENTATION | DM_COPIES;
    in.dmOrientation = DMORIENT_LANDSCAPE;
    in.dmCopies = 3;
    in.dmPaperSize = DMPAPER_LETTER; // not flagged
    DEVMODEW merged{};
    ASSERT_EQ(DocumentPropertiesW(nullptr, handle, printer.c_str(), &merged, &in,
                                  DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    EXPECT_EQ(merged.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(merged.dmCopies, 3);
    EXPECT_EQ(merged.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(ClosePrinter(handle), TRUE);
    // The same call succeeded earlier, so the -1 here comes from the closed handle alone.
    EXPECT_EQ(DocumentPropertiesW(nullptr, handle, printer.c_str(), &dm, nullptr, DM_OUT_BUFFER),
              -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(PrinterSettingsTest, DriverInformationComesFromMakeModelAndDeviceId) {
    HANDLE handle = nullptr;
    ASSERT_EQ(OpenPrinterW(printer.c_str(), &handle, nullptr), TRUE);
    DWORD needed = 0;
    // The size query fails by design, but still stores the required byte count in needed.
    EXPECT_EQ(GetPrinterDriverW(handle, nullptr, 6, nullptr, 0, &needed), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // More than the bare structure is needed, since the strings its members point to share the
    // buffer.
    ASSERT_GT(needed, sizeof(DRIVER_INFO_6W));
    // In whole records, as callers size it; one byte short still fails.
    std::vector<DRIVER_INFO_6W> records(needed / sizeof(DRIVER_INFO_6W) + 1);
    // Dividing and adding one rounds up: a need of 2.5 records allocates 3. The vector also gives
    // the byte buffer the alignment of DRIVER_INFO_6W.
    auto* bytes = reinterpret_cast<BYTE*>(records.data());
    DWORD again = 0;
    EXPECT_EQ(GetPrinterDriverW(handle, nullptr, 6, bytes, needed - 1, &again), FALSE);
    ASSERT_EQ(GetPrinterDriverW(handle, nullptr, 6, bytes, needed, &again), TRUE);
    const DRIVER_INFO_6W& info = records[0];
    EXPECT_EQ(text(info.pName), u"Plenzo Test Printer, 1.0");   // the PPD's NickName
    EXPECT_EQ(text(info.pszMfgName), u"Plenzo");                // MFG of *1284DeviceID
    EXPECT_EQ(text(info.pszHardwareID), u"PlenzoTest_Printer"); // MFG + MDL
    EXPECT_EQ(text(info.pszOEMUrl), u"");
    // The buffer is large enough here, so the refusal is about the level and not the size.
    EXPECT_EQ(GetPrinterDriverW(handle, nullptr, 2, bytes, needed, &again), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    EXPECT_EQ(ClosePrinter(handle), TRUE);
}

TEST_F(PrinterSettingsTest, BinsAreTheInputSlotsInPpdOrder) {
    ASSERT_EQ(DeviceCapabilitiesW(printer.c_str(), nullptr, DC_BINNAMES, nullptr, nullptr), 3);
    // One character more than three fixed-width names need, as a guard: with CCHBINNAME at 24,
    // names fill indexes 0 to 71 and the guard sits at 72.
    WCHAR names[3 * CCHBINNAME + 1];
    std::fill(std::begin(names), std::end(names), u'#');
    ASSERT_EQ(DeviceCapabilitiesW(printer.c_str(), nullptr, DC_BINNAMES, names, nullptr), 3);
    EXPECT_EQ(names[3 * CCHBINNAME], u'#'); // nothing past the last slot
    WORD bins[3] = {};
    ASSERT_EQ(DeviceCapabilitiesW(printer.c_str(), nullptr, DC_BINS, reinterpret_cast<LPWSTR>(bins),
                                  nullptr),
              3);
    struct Expected {
        const char16_t* name;
        WORD bin;
    };
    // Slots without a standard keyword are numbered DMBIN_USER + position.
    const Expected expected[] = {
        {u"Tray 1", DMBIN_USER + 0}, {u"Tray 2", DMBIN_USER + 1}, {u"Manual Feed", DMBIN_MANUAL}};
    // Names and bin numbers come from separate calls, so index i must mean the same slot in both
    // arrays.
    for (int i = 0; i < 3; ++i) {
        const WCHAR* slot = names + i * CCHBINNAME;
        EXPECT_EQ(std::u16string(slot), expected[i].name) << i;
        // The array was filled with '#', so a zero in the slot's last character must have been
        // written by the call.
        EXPECT_EQ(slot[CCHBINNAME - 1], 0) << "NUL-padded slot " << i;
        EXPECT_EQ(bins[i], expected[i].bin) << i;
    }
    EXPECT_EQ(DeviceCapabilitiesW(printer.c_str(), nullptr, DC_DUPLEX, nullptr, nullptr), 1);
    EXPECT_EQ(DeviceCapabilitiesW(u"no_such_queue", nullptr, DC_BINS, nullptr, nullptr), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    // A capability index that is not supported gives -1 even for a known printer.
    EXPECT_EQ(DeviceCapabilitiesW(printer.c_str(), nullptr, 999, nullptr, nullptr), -1);
}

} // namespace
} // namespace PlatformTests
