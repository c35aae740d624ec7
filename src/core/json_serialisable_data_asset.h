#pragma once
// The base through which both records write themselves to JSON files and fill
// themselves from them. A record lists its own fields (json_fields); only those are
// written, in their order, and loading fills the record in place.
#include <string>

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
