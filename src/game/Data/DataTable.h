// The shape every design table shares: the records of one JSON file, kept in file order
// (DataList) and by id (DataMap). A table is built once from the parsed array of its file and
// never changed; records are owned through shared read-only pointers, so a user may keep one
// (DataList, GetShared) after the tables are dropped.
//
// Building fails with TableDataError (naming the record and field) on the first element that is
// not an object, breaks its record's schema, or repeats an id already read. Faults() lists every
// such fault of a file instead, for `rollgame check`. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/TableDataError.h"

namespace Data {

class Tables;

template <class Record>
class DataTable {
 public:
  using RecordPtr = std::shared_ptr<const Record>;
  using Deserializer = RecordPtr (*)(const nlohmann::json&);

  const std::unordered_map<std::int32_t, RecordPtr>& DataMap() const { return dataMap_; }
  const std::vector<RecordPtr>& DataList() const { return dataList_; }
  const char* FileName() const { return file_; }

  // The record with that id, or null. The pointer stays valid while the container lives;
  // DataMgr drops the container at UnInit, so a holder that may outlive that (a view closed at
  // shutdown) keeps the record through GetShared instead.
  const Record* GetOrDefault(std::int32_t key) const {
    auto it = dataMap_.find(key);
    return it == dataMap_.end() ? nullptr : it->second.get();
  }
  // The record with that id as a shared pointer that keeps it alive, or null.
  RecordPtr GetShared(std::int32_t key) const {
    auto it = dataMap_.find(key);
    return it == dataMap_.end() ? nullptr : it->second;
  }
  // The record with that id; throws std::out_of_range naming the table and id when there is none.
  const Record& Get(std::int32_t key) const {
    auto it = dataMap_.find(key);
    if (it == dataMap_.end())
      throw std::out_of_range(std::string(file_) + ": no record with id " + std::to_string(key));
    return *it->second;
  }
  const Record& operator[](std::int32_t key) const { return Get(key); }

  void ResolveRef(const Tables& tables) const {
    for (const RecordPtr& record : dataList_) record->ResolveRef(tables);
  }

 protected:
  DataTable(const nlohmann::json& json, const char* file, Deserializer deserialize) : file_(file) {
    try {
      if (!json.is_array()) throw NotAnArray(json);
      dataList_.reserve(json.size());
      dataMap_.reserve(json.size());
      for (std::size_t i = 0; i < json.size(); ++i) {
        RecordPtr record = Read(i, json[i], deserialize);
        dataList_.push_back(record);
        if (!dataMap_.emplace(record->Id, record).second) throw Duplicate(i, record->Id);
      }
    } catch (TableDataError& error) {
      error.SetFileIfUnset(file_);
      throw;
    }
  }

  // Every fault the constructor could meet in the file, in file order: each record is read on
  // its own, and a repeated id is reported at each record after the first that has it.
  static std::vector<TableDataError> Faults(const nlohmann::json& json, const char* file,
                                            Deserializer deserialize) {
    std::vector<TableDataError> faults;
    auto keep = [&](TableDataError error) {
      error.SetFileIfUnset(file);
      faults.push_back(std::move(error));
    };
    if (!json.is_array()) {
      keep(NotAnArray(json));
      return faults;
    }
    std::unordered_map<std::int32_t, std::size_t> seen;
    for (std::size_t i = 0; i < json.size(); ++i) {
      try {
        RecordPtr record = Read(i, json[i], deserialize);
        if (!seen.emplace(record->Id, i).second) keep(Duplicate(i, record->Id));
      } catch (TableDataError& error) {
        keep(std::move(error));
      }
    }
    return faults;
  }

 private:
  static TableDataError NotAnArray(const nlohmann::json& json) {
    return TableDataError(std::string("expected an array of records, found ") +
                          JsonFields::KindOf(json));
  }

  static TableDataError Duplicate(std::size_t index, std::int32_t id) {
    TableDataError error("duplicate id " + std::to_string(id), "Id");
    error.SetRecordIfUnset(index, id);
    return error;
  }

  // Reads the record at position index of the file; an error gets that position (and the id,
  // when readable).
  static RecordPtr Read(std::size_t index, const nlohmann::json& element,
                        Deserializer deserialize) {
    try {
      if (!element.is_object())
        throw TableDataError(std::string("expected an object, found ") +
                             JsonFields::KindOf(element));
      return deserialize(element);
    } catch (TableDataError& error) {
      error.SetRecordIfUnset(index, IdForMessage(element));
      throw;
    }
  }

  // The element's id when it has a readable one, to make the message easier to place.
  static std::optional<std::int32_t> IdForMessage(const nlohmann::json& element) {
    if (!element.is_object()) return std::nullopt;
    auto it = element.find("Id");
    if (it == element.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned() && it->template get<std::uint64_t>() > INT32_MAX)
      return std::nullopt;
    auto id = it->template get<std::int64_t>();
    if (id < INT32_MIN || id > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(id);
  }

  const char* file_;
  std::unordered_map<std::int32_t, RecordPtr> dataMap_;
  std::vector<RecordPtr> dataList_;
};

}  // namespace Data
