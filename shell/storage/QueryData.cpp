/*
 * Holds query results as one flat array of cells and recycles them through a pool. Taking an
 * object from the pool does not reset its fields, so Release empties them before giving it back.
 */
#include "shell/storage/QueryData.h"

#include <stdexcept>

namespace SQLiteHelper {

ObjectPool<QueryData>& QueryData::Pool() {
    static ObjectPool<QueryData> pool;
    return pool;
}

QueryData* QueryData::Create() {
    return Pool().Take();
}

void QueryData::Release() {
    if (isPooled()) return;
    Error = 0;
    Rows = 0;
    Names.clear();
    Data.clear();
    Pool().Give(this);
}

const SQLiteValue& QueryData::GetData(int x, int y) const {
    const int columns = static_cast<int>(Names.size());
    if (x < 0 || x >= Rows || y < 0 || y >= columns) {
        throw std::out_of_range("QueryData cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside " + std::to_string(Rows) + " rows of " +
                                std::to_string(columns) + " columns");
    }
    // Widened before multiplying, so a large result cannot overflow int. With 2 columns, row 2,
    // column 1 is cell 2 * 2 + 1 = 5.
    return Data[static_cast<std::size_t>(x) * Names.size() + static_cast<std::size_t>(y)];
}

}  // namespace SQLiteHelper
