#include "printing/CupsConnection.h"

#include "platform/WinBase.h"

#include <sys/socket.h>

namespace Gdiplus::detail::printing {
namespace {

constexpr int kConnectMs = 5000;
// A request whose reply has not come after this long fails.
constexpr double kReplyTimeoutSeconds = 30.0;

} // namespace

CupsConnection connectToScheduler() {
    const CupsLibrary* cups = CupsLibrary::shared();
    if (cups == nullptr) {
        return {};
    }
    // libcups caches the server name per thread on first use; forget it so that
    // the environment as it is now decides.
    cups->cupsSetServer(nullptr);
    CupsConnection http(*cups,
                        cups->httpConnect2(cups->cupsServer(), cups->ippPort(), nullptr, AF_UNSPEC,
                                           cups->cupsEncryption(), 1, kConnectMs, nullptr));
    if (http) {
        cups->httpSetTimeout(http.get(), kReplyTimeoutSeconds, nullptr, nullptr);
    }
    return http;
}

DWORD errorForIppStatus(ipp_status_t status) {
    switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
        return ERROR_INVALID_PRINTER_NAME;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return ERROR_NOT_READY;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return ERROR_ACCESS_DENIED;
    case IPP_STATUS_ERROR_JOB_CANCELED:
        return ERROR_PRINT_CANCELLED;
    case IPP_STATUS_ERROR_BAD_REQUEST:
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
    case IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_GEN_FAILURE;
    }
}

} // namespace Gdiplus::detail::printing
