#pragma once

#include <string>
#include <vector>

#include "shell/foundation/SlistNode.h"
#include "shell/storage/ObjectPool.h"
#include "shell/storage/SQLiteValue.h"

namespace SQLiteHelper {

// The result of a query: column names and every cell, row after row. Pooled; the caller releases it.
class QueryData : public Orvane::List::SlistNode<QueryData>, public PoolSlot {
public:
    static QueryData* Create();
    // Resets the result and gives it back to the pool; a second release does nothing.
    void Release();

    // Row x, column y. Throws std::out_of_range outside the result.
    const SQLiteValue& GetData(int x, int y) const;

    int Error = 0;  // the facade's error class of a failed query; 0 = none
    int Rows = 0;
    std::vector<std::string> Names;
    std::vector<SQLiteValue> Data;  // row r, column c at r * Names.size() + c

private:
    friend class ObjectPool<QueryData>;
    QueryData() = default;
    static ObjectPool<QueryData>& Pool();
};

}  // namespace SQLiteHelper
