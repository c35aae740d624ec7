#pragma once
// The base through which both records write themselves to JSON files and fill
// themselves from them. A record lists its own fields (json_fields); only those are
// written, in their order, and loading fills the record in place.
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>

#include "platform/io/json_record.h"

template <class T>
class JsonSerialisableDataAsset {
public:
    virtual ~JsonSerialisableDataAsset() = default;

    // Throws when the file is missing or unreadable, or its text does not fit.
    void LoadJsonFromFile(const std::string& filename) {
        LoadJsonFromText(tl::read_text_file(filename), std::filesystem::path(filename).filename().string());
    }
    void LoadJsonFromText(const std::string& json) { LoadJsonFromText(json, "JSON text"); }
    std::string DumpJson() const { return tl::dump_record(self()); }
    // Replaces the whole file, atomically; throws when it cannot be written.
    void DumpJsonToFile(const std::string& filename) const { tl::write_file_atomic(filename, DumpJson()); }
    // A hash of the fields the file holds: tells that the record changed without writing
    // its text.
    uint64_t Fingerprint() const {
        uint64_t h = 1469598103934665603ull;
        const auto mix = [&h](const auto& value) {
            using M = std::decay_t<decltype(value)>;
            uint64_t v;
            if constexpr (std::is_same_v<M, std::string>) v = std::hash<std::string>{}(value);
            else v = static_cast<uint64_t>(value);
            h = (h ^ v) * 1099511628211ull;
        };
        std::apply([&](const auto&... f) { (mix(self().*(f.member)), ...); }, T::json_fields());
        return h;
    }

protected:
    JsonSerialisableDataAsset() = default;
    JsonSerialisableDataAsset(const JsonSerialisableDataAsset&) = default;
    JsonSerialisableDataAsset& operator=(const JsonSerialisableDataAsset&) = default;
    virtual void OnPostJsonDeserialization() {}

private:
    void LoadJsonFromText(const std::string& json, const std::string& source) {
        tl::load_record(self(), json, source);
        OnPostJsonDeserialization();
    }
    T& self() { return static_cast<T&>(*this); }
    const T& self() const { return static_cast<const T&>(*this); }
};
