// Files the http and https bindings of one site, and the certificates of its https bindings, into the
// site's record.
#pragma once

#include "apphost/ElementRef.h"
#include "records/BrowseItem.h"

namespace browse {

class BindingDecoder {
public:
    explicit BindingDecoder(BrowseItem& site) : site_(&site) {}

    // True when the binding was filed (its protocol is exactly "http" or "https").
    bool operator()(const ElementRef& binding) const;

private:
    void FileCertificate(const ElementRef& binding) const;

    BrowseItem* site_;
};

}  // namespace browse
