// The configuration data error: raised when a design table breaks its schema (a missing key, a
// value of the wrong JSON kind, a non-object where a record belongs, a duplicate id) or when its
// resource cannot be read. A failed table abandons the whole load of the tables.
//
// The error carries where it happened: the table's file name, the record's position in the file
// (kept from 0, written from 1) and its id when known, and the field path ("Cells[3].Weight").
// Each layer that knows a part of the location adds it while the error passes out, so what()
// reads the way a designer looks for the fault, for example
// "rollmap.json, record 3 (Id 3), field Cells[3].Weight: expected a number, found a string".
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace Data {

class TableDataError : public std::exception {
 public:
  explicit TableDataError(std::string message, std::string field = {});

  const char* what() const noexcept override { return what_.c_str(); }

  const std::string& File() const { return file_; }
  std::optional<std::size_t> RecordIndex() const { return recordIndex_; }
  std::optional<std::int32_t> RecordId() const { return recordId_; }
  const std::string& Field() const { return field_; }
  const std::string& Message() const { return message_; }

  // Location setters used while the error travels outwards; an already known part is kept.
  void SetFileIfUnset(const std::string& file);
  void SetRecordIfUnset(std::size_t index, std::optional<std::int32_t> id);
  // "Cells[3]" + "Weight" gives "Cells[3].Weight".
  void PrefixField(const std::string& prefix);

  // "<file>.json, record <n> (Id <id>), field <field>" with the parts that are known.
  static std::string Location(const std::string& file, std::optional<std::size_t> recordIndex,
                              std::optional<std::int32_t> recordId, const std::string& field);

 private:
  void Compose();

  std::string file_;
  std::optional<std::size_t> recordIndex_;
  std::optional<std::int32_t> recordId_;
  std::string field_;
  std::string message_;
  std::string what_;
};

}  // namespace Data
