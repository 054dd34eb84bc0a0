// Location bookkeeping and the text of the configuration data error (see TableDataError.h).
#include "Data/TableDataError.h"

#include <utility>

namespace Data {

// Keeps the parts of an error's location apart and rebuilds the whole text after each change, so a
// pointer taken from what() holds only until a setter changes something.
TableDataError::TableDataError(std::string message, std::string field)
    : field_(std::move(field)), message_(std::move(message)) {
  Compose();
}

void TableDataError::SetFileIfUnset(const std::string& file) {
  if (!file_.empty()) return;
  file_ = file;
  Compose();
}

// The index alone decides whether the record is known: an id offered later is dropped, even if the
// first call had none.
void TableDataError::SetRecordIfUnset(std::size_t index, std::optional<std::int32_t> id) {
  if (recordIndex_) return;
  recordIndex_ = index;
  recordId_ = id;
  Compose();
}

void TableDataError::PrefixField(const std::string& prefix) {
  // Paths grow from the inside out: "[3].Weight" with the prefix "Cells" becomes
  // "Cells[3].Weight", with no dot before the bracket.
  if (field_.empty())
    field_ = prefix;
  else if (field_.front() == '[')
    field_ = prefix + field_;
  else
    field_ = prefix + "." + field_;
  Compose();
}

std::string TableDataError::Location(const std::string& file,
                                     std::optional<std::size_t> recordIndex,
                                     std::optional<std::int32_t> recordId,
                                     const std::string& field) {
  std::string where = file.empty() ? std::string() : file + ".json";
  auto part = [&where](const std::string& text) { where += (where.empty() ? "" : ", ") + text; };
  if (recordIndex) {
    part("record " + std::to_string(*recordIndex + 1));
    if (recordId) where += " (Id " + std::to_string(*recordId) + ")";
  } else if (recordId) {
    // Reached when only the id is known, as for a record that is absent from its file.
    part("Id " + std::to_string(*recordId));
  }
  if (!field.empty()) part("field " + field);
  return where;
}

void TableDataError::Compose() {
  what_ = Location(file_, recordIndex_, recordId_, field_);
  what_ += (what_.empty() ? "" : ": ") + message_;
}

}  // namespace Data
