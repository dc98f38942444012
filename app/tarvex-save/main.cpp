// tarvex-save: makes, prints and checks save files.
//   tarvex-save new FILE [--objects N]   write the save record of a new game
//   tarvex-save dump FILE                print a save file as JSON
//   tarvex-save check FILE               say whether FILE is a valid save (exit 0) or why not (exit 1)
//   tarvex-save index [--check] [--assets DIR]
//                                        give every saveable object of the built scenes its index and
//                                        the stamp, in the scenes and the save-system asset; --check
//                                        writes nothing and fails on a missing, duplicate or stale index
#include <charconv>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/core/assets.h"
#include "save/save_file.h"
#include "save/scene_indexing.h"
#include "save_json.h"

namespace {

constexpr int kMaxObjects = 1'000'000;

int usage() {
    std::fprintf(stderr,
                 "usage: tarvex-save new FILE [--objects N] | dump FILE | check FILE | index [--check] [--assets DIR]\n");
    return 2;
}

bool parseCount(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0 && out <= kMaxObjects;
}

int index(int argc, char** argv) {
    bool check = false;
    std::filesystem::path assets = tarvex::Assets::root();
    for (int i = 2; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--check") check = true;
        else if (a == "--assets" && i + 1 < argc) assets = argv[++i];
        else return usage();
    }
    auto r = tarvex::indexScenes(assets);
    if (!r) {
        std::fprintf(stderr, "tarvex-save: %s\n", r.error().c_str());
        return 1;
    }
    if (check) {
        for (const std::string& p : r->problems) std::printf("%s\n", p.c_str());
        if (!r->problems.empty()) {
            std::printf("indexing out of date: run tarvex-save index\n");
            return 1;
        }
        std::printf("indexing up to date: %zu objects, stamp %d\n", r->objects.size(), r->stamp);
        return 0;
    }
    if (tarvex::Status s = tarvex::writeIndexing(assets, r.value()); !s) {
        std::fprintf(stderr, "tarvex-save: %s\n", s.error().c_str());
        return 1;
    }
    std::printf("indexed %zu objects, stamp %d; %zu scene files and %s written\n", r->objects.size(), r->stamp,
                r->changedScenes.size(), r->assetChanged ? "the asset" : "no asset");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "index") return index(argc, argv);
    if (argc < 3) return usage();
    std::string_view cmd = argv[1];
    std::string file = argv[2];
    if (cmd == "new") {
        int objects = 0;
        if (argc == 5 && std::string_view(argv[3]) == "--objects") {
            if (!parseCount(argv[4], objects)) return usage();
        } else if (argc != 3) {
            return usage();
        }
        tarvex::Status s = tarvex::writeSaveFile(file, tarvex::newGameSaveData(objects));
        if (!s) {
            std::fprintf(stderr, "tarvex-save: %s\n", s.error().c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 3) return usage();
    if (cmd == "dump") {
        auto r = tarvex::readSaveFile(file);
        if (!r) {
            std::fprintf(stderr, "tarvex-save: %s\n", r.error().c_str());
            return 1;
        }
        std::cout << tarvex::saveDataToJsonText(*r) << '\n';
        return 0;
    }
    if (cmd == "check") {
        auto r = tarvex::readSaveFile(file);
        if (!r) {
            std::printf("invalid: %s\n", r.error().c_str());
            return 1;
        }
        std::printf("valid: %s (%zu objects, indexID %lld)\n", file.c_str(), r->saveObjData.size(),
                    static_cast<long long>(r->indexID));
        return 0;
    }
    return usage();
}
