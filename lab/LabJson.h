#pragma once
// The labs' JSON output: one entry of each top-level list on a line of its
// own, so that a run reads as a timeline and compares line by line.
#include <nlohmann/json.hpp>
#include <string>

namespace Clutchbound::Gameplay {

inline std::string LabPretty(const nlohmann::ordered_json& result) {
    std::string text = "{\n";
    std::size_t key = 0;
    for (auto it = result.begin(); it != result.end(); ++it) {
        text += "  " + nlohmann::ordered_json(it.key()).dump() + ": ";
        const nlohmann::ordered_json& value = it.value();
        if (!value.is_array() || value.empty()) {
            text += value.dump();
        } else {
            text += "[\n";
            for (std::size_t i = 0; i < value.size(); ++i)
                text += "    " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
            text += "  ]";
        }
        text += ++key < result.size() ? ",\n" : "\n";
    }
    return text + "}\n";
}

} // namespace Clutchbound::Gameplay
