// The wallet: checked amounts, what is stored when, the reload that forgets an unsaved
// subtraction, and a sum that cannot wrap round into a debt.

#include <limits>
#include <stdexcept>

#include "ShellFixture.h"
#include "engine/ui/Text.h"
#include "game/shell/Balance.h"
#include "game/shell/Wallet.h"

namespace jw::game::test {
namespace {

// Checks the coin count in three places: in the Wallet, on the label, and under the CoinsCount key
// in storage::Prefs. The wallet loads the stored count when its object is enabled. An addition
// stores the whole count at once, while a subtraction changes only the wallet and the label until
// the next addition or a quit. So a test that needs a starting count stores it before calling
// MakeWallet.
class WalletTest : public ShellFixture {
protected:
    // Sets the balance reference before the object is switched on, as enabling it loads the count
    // and shows it. _label then points to the newest wallet's label.
    Wallet& MakeWallet() {
        GameObject& go = Make("Wallet");
        GameObject& label = Make("Coins", &go);
        label.SetActive(true);
        _label = label.AddComponent<ui::Text>();
        auto* balance = go.AddComponent<Balance>();
        auto* wallet = go.AddComponent<Wallet>();
        SetRef(*wallet, "_balanceUI", balance);
        go.SetActive(true);
        return *wallet;
    }
    std::string Label() const { return _label->text(); }
    // The default is no possible count, so a missing key cannot pass for 0.
    static int Stored() { return storage::Prefs::Instance().GetInt("CoinsCount", -12345); }

    ui::Text* _label = nullptr;
};

TEST_F(WalletTest, AFirstRunShowsZeroAndARewardIsStoredAtOnce) {
    Wallet& w = MakeWallet();
    EXPECT_EQ(w.coinCount(), 0);
    EXPECT_EQ(Label(), "0");
    // Loading and showing 0 must not write the key.
    EXPECT_FALSE(storage::Prefs::Instance().HasKey("CoinsCount"));
    w.AddReward();
    EXPECT_EQ(Label(), "100");
    EXPECT_EQ(Stored(), 100);
    w.AddCoins(0);
    EXPECT_EQ(Stored(), 100);
    EXPECT_EQ(w.coinCount(), 100);
}

TEST_F(WalletTest, SubtractingSucceedsDownToZeroAndRefusesMore) {
    struct Case {
        int held, asked;
        bool ok;
        int left;
    };
    for (const Case& c : {Case{5, 5, true, 0}, Case{4, 5, false, 4}, Case{7, 0, true, 7}, Case{0, 1, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.held << " - " << c.asked);
        storage::Prefs::Instance().SetInt("CoinsCount", c.held);
        Wallet& w = MakeWallet();
        EXPECT_EQ(w.SubtractCoins(c.asked), c.ok);
        EXPECT_EQ(w.coinCount(), c.left);
        EXPECT_EQ(Label(), std::to_string(c.left));
        EXPECT_EQ(Stored(), c.held) << "a subtraction is not stored by itself";
    }
}

TEST_F(WalletTest, ANegativeAmountIsRefusedWithItsMessageAndChangesNothing) {
    Wallet& w = MakeWallet();
    w.AddCoins(30);
    // The plus turns each lambda into a plain function pointer; without it the two have different
    // types and cannot share one list.
    for (auto op : {+[](Wallet& x) { x.AddCoins(-1); }, +[](Wallet& x) { x.SubtractCoins(-1); }}) {
        try {
            op(w);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) { EXPECT_STREQ(e.what(), "Incorrect operation count"); }
        EXPECT_EQ(w.coinCount(), 30);
        EXPECT_EQ(Label(), "30");
        EXPECT_EQ(Stored(), 30);
    }
}

TEST_F(WalletTest, ASubtractionIsForgottenByAReloadAndKeptByTheNextAddOrAQuit) {
    Wallet& w = MakeWallet();
    w.AddCoins(50);
    ASSERT_TRUE(w.SubtractCoins(20));
    w.gameObject().SetActive(false);
    w.gameObject().SetActive(true);
    EXPECT_EQ(w.coinCount(), 50) << "re-enabling reloads the stored count";
    EXPECT_EQ(Label(), "50");

    ASSERT_TRUE(w.SubtractCoins(20));
    // 50 - 20 + 1: the addition stores the earlier subtraction along with its own coin.
    w.AddCoins(1);
    EXPECT_EQ(Stored(), 31);

    // 31 - 11 leaves 20 in the wallet alone until the quit.
    ASSERT_TRUE(w.SubtractCoins(11));
    RestartApp();
    EXPECT_EQ(Stored(), 20) << "quitting saves";
    EXPECT_EQ(MakeWallet().coinCount(), 20);
}

// A count near the top of a signed 32-bit integer would wrap into a large debt; it stops at the top.
TEST_F(WalletTest, AnOverflowingAdditionStopsAtTheLargestCount) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // A reward of 100 would pass the top by 50.
    storage::Prefs::Instance().SetInt("CoinsCount", kMax - 50);
    Wallet& w = MakeWallet();
    w.AddReward();
    EXPECT_EQ(w.coinCount(), kMax);
    EXPECT_EQ(Stored(), kMax);
    w.AddCoins(kMax);
    EXPECT_EQ(w.coinCount(), kMax);
    EXPECT_TRUE(w.SubtractCoins(kMax));
    EXPECT_EQ(w.coinCount(), 0);
}

}  // namespace
}  // namespace jw::game::test
