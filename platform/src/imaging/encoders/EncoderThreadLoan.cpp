/*
 * Forwards each loan operation to the object returned by HelperThreads::process(), with the
 * HelperLoan kept in a State that is defined only here.
 */
#include "platform/EncoderThreadLoan.h"

#include "imaging/encoders/HelperThreads.h"

namespace Gdiplus {

using Encoders::HelperThreads;

struct EncoderThreadLoan::State {
    Encoders::HelperLoan loan;
};

EncoderThreadLoan::EncoderThreadLoan() : state(std::make_unique<State>()) {}

// Defined where State is complete, since a unique_ptr needs the full type to delete it.
EncoderThreadLoan::~EncoderThreadLoan() = default;

void EncoderThreadLoan::lend(const std::function<void(bool running)>& running) {
    HelperThreads::process().lend(state->loan, running);
}

void EncoderThreadLoan::close() {
    HelperThreads::process().close(state->loan);
}

std::size_t EncoderThreadLoan::piecesRunByLentThreads() {
    return HelperThreads::process().runByLentThreads();
}

std::size_t EncoderThreadLoan::piecesRunByOwnThreads() {
    return HelperThreads::process().runByOwnHelpers();
}

} // namespace Gdiplus
