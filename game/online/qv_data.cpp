/*
 * Holds one result code, which create sets before handing the object out.
 */
#include "game/online/qv_data.h"

engine::RefPtr<QVData> QVData::create(int code) {
    auto data = engine::make<QVData>();
    data->setCode(code);
    return data;
}

int QVData::getCode() const { return code_; }

void QVData::setCode(int code) { code_ = code; }
