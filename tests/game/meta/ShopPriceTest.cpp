/*
 * Buys skins from the real shop sheet at different balances and checks the money left and the
 * number of skins owned. The price is read from the sheet's text, apart from the shop's own
 * loading, so the cards are compared with the authored number. Cases state money in multiples of
 * that price, and each starts a new runtime, saves the balance, creates currency and shop, then
 * presses cards in order.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystem.h"
#include "game/meta/Shop.h"
#include "game/meta/ShopItem.h"
#include "tests/support/GameTestRuntime.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// The price authored on the skin shop's sheet, read from the asset itself.
int32_t AuthoredPrice()
{
    // Takes the first match in the raw text; without one the -1 makes the caller's price assertion
    // fail.
    const std::string sheet =
        testing_support::ReadFile(std::filesystem::path(TIDEWELL_ASSETS_DIR) / "templates/ui/SkinShop.json");
    std::smatch m;
    if (!std::regex_search(sheet, m, std::regex(R"re("_itemCost":\s*(\d+))re"))) return -1;
    return std::stoi(m[1]);
}

struct PriceCase {
    float Balance;                   // in prices
    std::vector<const char*> Pressed; // the cards pressed, in order
    float Left;                      // in prices
    int Bought;
};
// GoogleTest uses this operator to print the parameter when a case fails.
std::ostream& operator<<(std::ostream& out, const PriceCase& c)
{
    return out << c.Balance << " prices, " << c.Pressed.size() << " presses";
}

class ShopPriceTest : public ::testing::TestWithParam<PriceCase> {};

} // namespace

TEST_P(ShopPriceTest, TheCardsShowTheAuthoredPriceAndEachPurchaseTakesExactlyIt)
{
    const PriceCase c = GetParam();
    const int32_t price = AuthoredPrice();
    ASSERT_EQ(price, 150) << "the price the docs give";
    testing_support::GameTestRuntime rt;
    // Saved before the currency is created, because that is where it takes its starting balance
    // from.
    rt.Store().SetFloat(Progress::MONEY, c.Balance * static_cast<float>(price));
    auto& currency = *Instantiate(rt.Runtime().Assets().LoadTemplate("templates/Currency.json")).GetComponent<CurrencySystem>();
    auto& shop = *Instantiate(rt.Runtime().Assets().LoadTemplate("templates/ui/SkinShop.json")).GetComponent<Shop>();
    rt.Frames(1);
    shop.GetTransform().Find("Sheet")->GetGameObject().SetActive(true); // the sheet opened
    for (const Ref<ShopItem>& item : shop.Items()) EXPECT_EQ(item->costText->Value, std::to_string(price) + " @");

    // With 2.5 prices, 375 coins, the first two presses cost 150 each and the third is refused at
    // 75.
    for (const char* card : c.Pressed) {
        shop.GetTransform().Find(std::string("Sheet/Frame/Items/") + card)->GetGameObject().GetComponent<Button>()->Click();
    }
    EXPECT_FLOAT_EQ(currency.Money(), c.Left * static_cast<float>(price));
    int bought = 0;
    // Starts at 1 because the first skin is owned without a purchase.
    for (int i = 1; i < 4; ++i) bought += rt.Store().GetInt(Progress::PurchasedKey("Skin", i), 0);
    EXPECT_EQ(bought, c.Bought);
}

// Short by one coin nothing is bought; an owned card is worn again for nothing.
INSTANTIATE_TEST_SUITE_P(
    Balances, ShopPriceTest,
    ::testing::Values(PriceCase{1.0f, {"SkinKnight"}, 0.0f, 1}, PriceCase{1.0f - 1.0f / 150.0f, {"SkinKnight"}, 1.0f - 1.0f / 150.0f, 0},
                      PriceCase{2.5f, {"SkinKnight", "SkinRanger", "SkinRoyal"}, 0.5f, 2},
                      PriceCase{3.0f, {"SkinRoyal", "SkinClassic", "SkinRoyal", "SkinKnight"}, 1.0f, 2}));
