#pragma once

#include "engine/reflect/LoadError.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// The message of the LoadError that `load` throws; a test failure and "" when it throws none.
template <class Load>
std::string LoadErrorOf(Load&& load)
{
    try {
        load();
    } catch (const engine::LoadError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error";
    return {};
}

} // namespace testing_support
