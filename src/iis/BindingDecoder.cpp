#include "iis/BindingDecoder.h"

#include <algorithm>

#include "iis/PropertyText.h"

namespace browse {

bool BindingDecoder::operator()(const ElementRef& binding) const {
    const WideString protocol = ReadPropertyText(binding, u"protocol");
    WideString information = ReadPropertyText(binding, u"bindingInformation");
    if (protocol == u"http") {
        site_->httpBindings.push_back(std::move(information));
        return true;
    }
    if (protocol != u"https") return false;
    site_->httpsBindings.push_back(std::move(information));
    FileCertificate(binding);
    return true;
}

// A certificate is its store name and hash, each as configured; several bindings may share one.
void BindingDecoder::FileCertificate(const ElementRef& binding) const {
    const WideString hash = ReadPropertyText(binding, u"certificateHash");
    const WideString store = ReadPropertyText(binding, u"certificateStoreName");
    WideString certificate;
    certificate.reserve(store.size() + 1 + hash.size());
    certificate.append(store).append(1, u'\\').append(hash);
    auto& certificates = site_->certificates;
    if (std::find(certificates.begin(), certificates.end(), certificate) != certificates.end()) return;
    certificates.push_back(std::move(certificate));
}

}  // namespace browse
