#include "errors/Exception.h"

#include "errors/FormatComError.h"

namespace browse {

namespace {

// Reports are built only by the browse runs' handlers, so the place they name is the browser module.
constexpr char16_t BrowserModuleFile[] = u"src/iis/IIsBrowser.cpp";

}  // namespace

Exception::Exception(std::int32_t line, win::HRESULT hr)
    : file(BrowserModuleFile), line(line), message(FormatComError(hr)) {}

Exception::Exception(std::int32_t line, const win::_com_error& error)
    : file(BrowserModuleFile), line(line), message(FormatComError(error)) {}

WideString Exception::Text() const {
    return message;
}

}  // namespace browse
