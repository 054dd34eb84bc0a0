// Builds the text form of a record: "{ " then "Name:value" per field, each followed by ",",
// then "}" -- for example "{ Id:1,RewardItemId:7,Count:5,}". Integers are decimal, texts as they
// are, flags "True" or "False", floats in their shortest round-trip form ("1", "0.5"), lists as
// "[a,b]" of their elements' text forms.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Data {

class RecordText {
 public:
  RecordText() : text_("{ ") {}

  RecordText& Add(std::string_view name, std::int32_t value);
  RecordText& Add(std::string_view name, float value);
  RecordText& Add(std::string_view name, bool value);
  RecordText& Add(std::string_view name, const std::string& value);
  RecordText& Add(std::string_view name, const std::vector<std::int32_t>& values);
  template <class Record>
  RecordText& Add(std::string_view name, const std::vector<std::shared_ptr<const Record>>& list) {
    std::string joined = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i) joined += ',';
      joined += list[i]->ToString();
    }
    return AddRaw(name, joined + "]");
  }

  std::string Finish() const { return text_ + "}"; }

 private:
  RecordText& AddRaw(std::string_view name, const std::string& value);
  std::string text_;
};

}  // namespace Data
