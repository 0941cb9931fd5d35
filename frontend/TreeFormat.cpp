#include <cstddef>
#include <string>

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
    const DecodedRecord* record;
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
        const DecodedRecord& record = *members[i].record;
        children.push_back(
            {WithPath(DisplayText(members[i].path) + "  (" + KindWord(record) + ")", record.physicalPath),
             {},
             ChildrenOf(static_cast<std::ptrdiff_t>(i), members, parents)});
    }
    return children;
}

// The records of one site follow it in the stream, each named by the site's name and its path.
std::size_t CollectSite(const std::vector<DecodedRecord>& records, std::size_t siteAt, TreeNode& site) {
    const std::u16string& siteName = records[siteAt].name;
    std::vector<SiteMember> members;
    std::size_t next = siteAt + 1;
    for (; next < records.size(); ++next) {
        const DecodedRecord& record = records[next];
        const bool belongs = IsKind(record, RecordKind::Application) && record.name.size() > siteName.size() &&
                             record.name.compare(0, siteName.size(), siteName) == 0;
        if (!belongs) break;
        members.push_back({&record, record.name.substr(siteName.size())});
    }
    site.children = ChildrenOf(-1, members, Parents(members));
    return next;
}

std::vector<TreeNode> BuildForest(const std::vector<DecodedRecord>& records) {
    std::vector<TreeNode> forest;
    for (std::size_t at = 0; at < records.size();) {
        const DecodedRecord& record = records[at];
        if (IsKind(record, RecordKind::Site)) {
            forest.push_back(SiteNode(record));
            at = CollectSite(records, at, forest.back());
            continue;
        }
        forest.push_back(IsKind(record, RecordKind::AppPool) ? PoolNode(record) : OtherNode(record));
        ++at;
    }
    return forest;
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

}  // namespace

void WriteTree(std::ostream& out, const std::vector<DecodedRecord>& records, bool appPools) {
    if (records.empty()) {
        out << EmptyListingText(appPools) << '\n';
        return;
    }
    const std::vector<TreeNode> forest = BuildForest(records);
    for (std::size_t i = 0; i < forest.size(); ++i) {
        // A blank line sets a site and its contents apart; bare lines such as pools stay together.
        if (i > 0 && (HasBody(forest[i]) || HasBody(forest[i - 1]))) out << '\n';
        out << forest[i].label << '\n';
        WriteBody(out, forest[i], "");
    }
}

}  // namespace browse::frontend
