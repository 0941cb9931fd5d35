#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "frontend/Formats.h"
#include "frontend/RecordText.h"

namespace browse::frontend {
namespace {

struct TreeNode {
    std::string label;
    std::vector<std::string> details;  // lines about the node itself, shown above its children
    std::vector<TreeNode> children;
};

// Applications and virtual directories of a site, with their paths below the site.
struct SiteMember {
    DecodedRecord record;
    std::u16string path;
};

std::string WithPath(std::string label, const std::u16string& physicalPath) {
    if (!physicalPath.empty()) label += "  " + DisplayText(physicalPath);
    return label;
}

TreeNode SiteNode(const DecodedRecord& site) {
    TreeNode node;
    node.label =
        WithPath(DisplayText(site.name) + "  (id " + std::to_string(site.id) + ", " + SiteStateWord(site.state) + ")",
                 site.physicalPath);
    for (const auto& binding : site.httpBindings) node.details.push_back("http   " + DisplayText(binding));
    for (const auto& binding : site.httpsBindings) node.details.push_back("https  " + DisplayText(binding));
    for (const auto& certificate : site.certificates) node.details.push_back("cert   " + DisplayText(certificate));
    return node;
}

TreeNode PoolNode(const DecodedRecord& pool) {
    return {DisplayText(pool.name) + "  (" + DisplayText(pool.poolState) + ", " + RuntimeText(pool) + ", " +
                DisplayText(pool.pipelineMode) + ")",
            {},
            {}};
}

TreeNode OtherNode(const DecodedRecord& record) {
    return {WithPath(DisplayText(record.name) + "  (" + KindWord(record) + ")", record.physicalPath), {}, {}};
}

// "/a/b" lies below "/a" and below "/", not below "/ab".
bool IsBelow(const std::u16string& path, const std::u16string& ancestor) {
    if (ancestor.size() >= path.size() || path.compare(0, ancestor.size(), ancestor) != 0) return false;
    return ancestor.empty() || ancestor.back() == u'/' || path[ancestor.size()] == u'/';
}

// Each member's parent is the member with the longest path above its own; none means the site itself.
std::vector<std::ptrdiff_t> Parents(const std::vector<SiteMember>& members) {
    std::vector<std::ptrdiff_t> parents(members.size(), -1);
    for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::size_t j = 0; j < members.size(); ++j) {
            if (!IsBelow(members[i].path, members[j].path)) continue;
            if (parents[i] < 0 || members[j].path.size() > members[parents[i]].path.size())
                parents[i] = static_cast<std::ptrdiff_t>(j);
        }
    }
    return parents;
}

std::vector<TreeNode> ChildrenOf(std::ptrdiff_t parent, const std::vector<SiteMember>& members,
                                 const std::vector<std::ptrdiff_t>& parents) {
    std::vector<TreeNode> children;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (parents[i] != parent) continue;
        const DecodedRecord& record = members[i].record;
        children.push_back(
            {WithPath(DisplayText(members[i].path) + "  (" + KindWord(record) + ")", record.physicalPath),
             {},
             ChildrenOf(static_cast<std::ptrdiff_t>(i), members, parents)});
    }
    return children;
}

void WriteBody(std::ostream& out, const TreeNode& node, const std::string& prefix) {
    const std::string detailPrefix = prefix + (node.children.empty() ? "    " : "|   ");
    for (const auto& detail : node.details) out << detailPrefix << detail << '\n';
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        const bool last = i + 1 == node.children.size();
        const TreeNode& child = node.children[i];
        out << prefix << (last ? "`-- " : "|-- ") << child.label << '\n';
        WriteBody(out, child, prefix + (last ? "    " : "|   "));
    }
}

bool HasBody(const TreeNode& node) {
    return !node.details.empty() || !node.children.empty();
}

// The records of one site follow it in the stream, each named by the site's name and its path: a site
// is held until the record after its last one comes, and written then.
class TreeListing final : public ListingWriter {
public:
    TreeListing(std::ostream& out, bool appPools) : out_(out), appPools_(appPools) {}

    void Add(const DecodedRecord& record) override {
        if (site_ && BelongsToSite(record)) {
            members_.push_back({record, record.name.substr(site_->name.size())});
            return;
        }
        WriteSite();
        if (IsKind(record, RecordKind::Site)) {
            site_ = record;
            return;
        }
        WriteNode(IsKind(record, RecordKind::AppPool) ? PoolNode(record) : OtherNode(record));
    }

    void Finish(const ListingEnd& end) override {
        WriteSite();
        if (!written_ && end.whole) out_ << EmptyListingText(appPools_) << '\n';
    }

private:
    bool BelongsToSite(const DecodedRecord& record) const {
        const std::u16string& siteName = site_->name;
        return IsKind(record, RecordKind::Application) && record.name.size() > siteName.size() &&
               record.name.compare(0, siteName.size(), siteName) == 0;
    }

    void WriteSite() {
        if (!site_) return;
        TreeNode node = SiteNode(*site_);
        node.children = ChildrenOf(-1, members_, Parents(members_));
        site_.reset();
        members_.clear();
        WriteNode(node);
    }

    // A blank line sets a site and its contents apart; bare lines such as pools stay together.
    void WriteNode(const TreeNode& node) {
        if (written_ && (HasBody(node) || lastHadBody_)) out_ << '\n';
        out_ << node.label << '\n';
        WriteBody(out_, node, "");
        written_ = true;
        lastHadBody_ = HasBody(node);
    }

    std::ostream& out_;
    bool appPools_;
    std::optional<DecodedRecord> site_;
    std::vector<SiteMember> members_;
    bool written_ = false;
    bool lastHadBody_ = false;
};

}  // namespace

std::unique_ptr<ListingWriter> TreeWriter(std::ostream& out, bool appPools) {
    return std::make_unique<TreeListing>(out, appPools);
}

}  // namespace browse::frontend
