// Location bookkeeping and the text of the configuration data error (see TableDataError.h).
#include "Data/TableDataError.h"

#include <utility>

namespace Data {

TableDataError::TableDataError(std::string message, std::string field)
    : field_(std::move(field)), message_(std::move(message)) {
  Compose();
}

void TableDataError::SetFileIfUnset(const std::string& file) {
  if (!file_.empty()) return;
  file_ = file;
  Compose();
}

void TableDataError::SetRecordIfUnset(std::size_t index, std::optional<std::int32_t> id) {
  if (recordIndex_) return;
  recordIndex_ = index;
  recordId_ = id;
  Compose();
}

void TableDataError::PrefixField(const std::string& prefix) {
  if (field_.empty())
    field_ = prefix;
  else if (field_.front() == '[')
    field_ = prefix + field_;
  else
    field_ = prefix + "." + field_;
  Compose();
}

void TableDataError::Compose() {
  what_.clear();
  if (!file_.empty()) what_ += file_ + ": ";
  if (recordIndex_) {
    what_ += "record #" + std::to_string(*recordIndex_);
    if (recordId_) what_ += " (Id " + std::to_string(*recordId_) + ")";
    what_ += ": ";
  }
  if (!field_.empty()) what_ += field_ + ": ";
  what_ += message_;
}

}  // namespace Data
