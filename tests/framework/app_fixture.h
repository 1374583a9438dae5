// A plain application on the headless session's thread, for tests of controls and
// dialogs: Run(fn) builds it and calls fn there; the test drives it with the session.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "framework/drivers/headless_session.h"
#include "framework/program.h"

class AppTest : public ::testing::Test {
protected:
    void Run(const std::function<void(TApplication&)>& fn) {
        session_.Start([this, fn] {
            TApplication app(session_.Driver());
            app.Init();
            fn(app);
        });
    }
    THeadlessSession session_;
};
