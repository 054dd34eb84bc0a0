// Common base of the design-table records. A record is read once from its JSON object, never
// changed afterwards, and shared read-only (as std::shared_ptr<const X>) by every user of the
// tables.
#pragma once

#include <cstdint>
#include <string>

namespace Data {

class Tables;

class TableRecord {
 public:
  virtual ~TableRecord() = default;

  // The record class's __ID__.
  virtual std::int32_t GetTypeId() const = 0;
  // The reference pass. No field of the current schema refers to another table, so no record
  // changes here; a record that gains such a field resolves it in this hook.
  virtual void ResolveRef(const Tables& tables) const = 0;
  // "{ Field:value,Field:value,}" for diagnostics.
  virtual std::string ToString() const = 0;
};

}  // namespace Data
