/*
 * Turns engine result codes into text and into the program's error. ResultText names a code,
 * EngineError carries the code together with that text, and CheckResult raises EngineError for
 * every negative code and hands any other code back unchanged.
 */
#include "speech/engines/tts_result.h"

QString ResultText(HRESULT code) {
    switch (code) {
    case S_OK:
        return QStringLiteral("The operation completed successfully");
    case S_FALSE:
        return QStringLiteral("Incorrect function");
    case E_NOTIMPL:
        return QStringLiteral("Not implemented");
    case E_NOINTERFACE:
        return QStringLiteral("No such interface supported");
    case E_POINTER:
        return QStringLiteral("Invalid pointer");
    case E_ABORT:
        return QStringLiteral("Operation aborted");
    case E_FAIL:
        return QStringLiteral("Unspecified error");
    case E_UNEXPECTED:
        return QStringLiteral("Catastrophic failure");
    case E_OUTOFMEMORY:
        return QStringLiteral(
            "Not enough memory resources are available to complete this operation");
    case E_INVALIDARG:
        return QStringLiteral("The parameter is incorrect");
    default:
        // Any other code prints as its unsigned value in eight zero-padded hex digits: -1 becomes
        // 0xFFFFFFFF and reads "Error 0xffffffff".
        return QStringLiteral("Error 0x%1")
            .arg(static_cast<uint32_t>(code), 8, 16, QLatin1Char('0'));
    }
}

EngineError::EngineError(HRESULT code) : VeltraError(ResultText(code)), m_code(code) {}

HRESULT CheckResult(HRESULT code) {
    // S_FALSE (1) is not a failure and passes through; only negative codes throw.
    if (Failed(code)) throw EngineError(code);
    return code;
}
