// bench_generate_config N FILE: writes the applicationHost.config of a hosting server with N sites and
// N/10 application pools. Every site has an http and an https binding (with its certificate), a root
// application holding its root and one more virtual directory, and a second application holding its
// root directory; the sites share the pools in turn. The same N always gives the same bytes.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Head =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<configuration>\n"
    "    <configSections>\n"
    "        <sectionGroup name=\"system.applicationHost\">\n"
    "            <section name=\"applicationPools\" allowDefinition=\"AppHostOnly\" overrideModeDefault=\"Deny\" />\n"
    "            <section name=\"sites\" allowDefinition=\"AppHostOnly\" overrideModeDefault=\"Deny\" />\n"
    "        </sectionGroup>\n"
    "    </configSections>\n"
    "    <system.applicationHost>\n";

constexpr std::string_view PoolDefaults =
    "            <applicationPoolDefaults managedRuntimeVersion=\"v4.0\">\n"
    "                <processModel identityType=\"ApplicationPoolIdentity\" loadUserProfile=\"true\" />\n"
    "            </applicationPoolDefaults>\n";

constexpr std::string_view SiteDefaults =
    "            <siteDefaults>\n"
    "                <logFile logFormat=\"W3C\" directory=\"%SystemDrive%\\inetpub\\logs\\LogFiles\" />\n"
    "                <traceFailedRequestsLogging directory=\"%SystemDrive%\\inetpub\\logs\\FailedReqLogFiles\" />\n"
    "            </siteDefaults>\n"
    "            <applicationDefaults applicationPool=\"DefaultAppPool\" />\n"
    "            <virtualDirectoryDefaults allowSubDirConfig=\"true\" />\n";

constexpr std::string_view Tail =
    "    </system.applicationHost>\n"
    "</configuration>\n";

// Zero-padded, so that names and paths of all sites have the same length.
std::string Padded(unsigned long value, int width) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*lu", width, value);
    return digits;
}

// A stable 40-digit certificate thumbprint for a site.
std::string Thumbprint(unsigned long site) {
    std::string hash;
    unsigned long long state = 0x9E3779B97F4A7C15ull ^ (site * 0xBF58476D1CE4E5B9ull);
    static constexpr char Hex[] = "0123456789ABCDEF";
    while (hash.size() < 40) {
        state ^= state >> 31;
        state *= 0x94D049BB133111EBull;
        state ^= state >> 29;
        hash += Hex[state & 15];
    }
    return hash;
}

void WritePools(std::ostream& out, unsigned long pools) {
    out << "        <applicationPools>\n";
    for (unsigned long pool = 1; pool <= pools; ++pool) {
        const std::string number = Padded(pool, 6);
        out << "            <add name=\"HostingPool" << number << "\" managedRuntimeVersion=\""
            << (pool % 4 == 0 ? "" : "v4.0") << "\"" << (pool % 5 == 0 ? " managedPipelineMode=\"Classic\"" : "")
            << (pool % 7 == 0 ? " autoStart=\"false\"" : "") << ">\n"
            << "                <processModel identityType=\"ApplicationPoolIdentity\" idleTimeout=\"00:20:00\" />\n"
            << "            </add>\n";
    }
    out << PoolDefaults << "        </applicationPools>\n";
}

void WriteSite(std::ostream& out, unsigned long site, unsigned long pools) {
    const std::string number = Padded(site, 6);
    const std::string host = "www.customer" + number + ".example.com";
    const std::string pool = "HostingPool" + Padded(pools == 0 ? 0 : (site - 1) % pools + 1, 6);
    const std::string folder = "D:\\hosting\\customer" + number;
    out << "            <site name=\"customer" << number << "\" id=\"" << site << "\""
        << (site % 9 == 0 ? " serverAutoStart=\"false\"" : "") << ">\n"
        << "                <application path=\"/\" applicationPool=\"" << pool << "\">\n"
        << "                    <virtualDirectory path=\"/\" physicalPath=\"" << folder << "\\wwwroot\" />\n"
        << "                    <virtualDirectory path=\"/media\" physicalPath=\"" << folder << "\\media\" />\n"
        << "                </application>\n"
        << "                <application path=\"/shop\" applicationPool=\"" << pool << "\">\n"
        << "                    <virtualDirectory path=\"/\" physicalPath=\"" << folder << "\\shop\" />\n"
        << "                </application>\n"
        << "                <bindings>\n"
        << "                    <binding protocol=\"http\" bindingInformation=\"*:80:" << host << "\" />\n"
        << "                    <binding protocol=\"https\" bindingInformation=\"*:443:" << host
        << "\" sslFlags=\"1\" certificateHash=\"" << Thumbprint(site) << "\" certificateStoreName=\"WebHosting\" />\n"
        << "                </bindings>\n"
        << "                <logFile directory=\"" << folder << "\\logs\" />\n"
        << "            </site>\n";
}

void WriteSites(std::ostream& out, unsigned long sites, unsigned long pools) {
    out << "        <sites>\n";
    for (unsigned long site = 1; site <= sites; ++site) WriteSite(out, site, pools);
    out << SiteDefaults << "        </sites>\n";
}

bool ParseCount(std::string_view text, unsigned long& count) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    return error == std::errc() && end == text.data() + text.size() && count > 0;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long sites = 0;
    if (argc != 3 || !ParseCount(argv[1], sites)) {
        std::cerr << "usage: bench_generate_config SITES FILE\n";
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    const unsigned long pools = sites / 10;
    out << Head;
    WritePools(out, pools);
    WriteSites(out, sites, pools);
    out << Tail;
    out.close();
    if (!out) {
        std::cerr << "bench_generate_config: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
