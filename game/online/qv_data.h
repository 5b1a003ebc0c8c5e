// The result posted with "kQVGAME_NOTI_FAILED": the object of the
// notification is an engine::RefPtr<QVData>.
#pragma once

#include "engine/core/ref.h"

class QVData : public engine::Ref {
public:
    static constexpr int kNoNetwork = -1;   // the transport said "No route to host"
    static constexpr int kServerError = -2; // any other transport failure

    static engine::RefPtr<QVData> create(int code);

    virtual int getCode() const;
    virtual void setCode(int code);

private:
    int code_ = 0;
};
