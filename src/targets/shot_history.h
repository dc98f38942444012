#pragma once
// The history of shot cards: one JSON object a line, appended and synced after every drill. The
// file is chosen by the program (the game puts it in the per-user data folder); with none chosen
// no history is kept. Reading skips a torn last line (a write cut short) and refuses, line by
// line, anything that is not a card.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex {

class ShotHistory {
public:
    /// The history file; empty keeps none.
    static inline std::filesystem::path file;

    /// Appends one card (a single line of JSON) to `file`. False, with a development log line,
    /// when it cannot be written; true without a file.
    static bool Append(std::string_view cardJson);

    struct Read {
        std::vector<nlohmann::json> cards;  ///< valid cards, oldest first
        int skipped = 0;                    ///< lines refused (a torn last line among them)
        bool tornLast = false;              ///< the last line was cut short
        std::string error;                  ///< why the file was refused (then there are no cards)
    };
    /// Every card of `path`; a missing file has none. A file that cannot be read, or whose lines
    /// hold no card at all (a torn last line aside), is refused with the reason in `error`.
    static Read ReadAll(const std::filesystem::path& path);
    /// The cards of one drill: the `last` most recent, newest first, and the best by hit factor.
    struct Summary {
        std::vector<nlohmann::json> recent;
        nlohmann::json best;  ///< null when the drill has no card
    };
    static Summary ForDrill(const Read& history, std::string_view drill, size_t last = 5);
};

}  // namespace tarvex
