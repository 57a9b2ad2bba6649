#include "services/version_info.h"

#include <sstream>

namespace ardenfall {

std::string VersionInfo::FormatVersioninfo() {
    if (history.empty()) return "<color=#0000FF>暂无版本信息</color>\n";
    std::string out;
    std::stringstream entries(history);
    std::string entry;
    while (std::getline(entries, entry, '|')) {
        std::stringstream fields(entry);
        std::string field;
        bool first = true;
        while (std::getline(fields, field, '#')) {
            if (first) out += "<color=#0000FF><size=20>V" + field + ":</size></color>\n";
            else out += "<color=#FF0000>\t\t·</color>" + field + "\n";
            first = false;
        }
    }
    return out;
}

}  // namespace ardenfall
