// The computer-player interface of the games whose players are objects (Hearts, Go Fish, Old
// Maid), its abstract implementation, the base of per-seat players, and the registry in which the
// controller finds the object of the game being played.
#ifndef ZZ_CORE_ICARDAI_H
#define ZZ_CORE_ICARDAI_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ICardAI {
public:
    virtual ~ICardAI() = default;
    virtual void Cleanup() = 0;
    // "Karte bewegt" (card moved): see TAbstractCardAIImpl.
    virtual void karte_bewegt(int32_t a, int32_t b, int32_t c) = 0;
    virtual void MakeMove() = 0;
    virtual bool IsForGame(uint8_t gameType) const = 0;
    virtual void Log(const std::string& message) const = 0;
    virtual std::string GetName() const = 0;
};

class TAbstractCardAIImpl : public ICardAI {
public:
    TAbstractCardAIImpl(const std::string& name, uint8_t gameType) : name_(name), gameType_(gameType) {}

    void Cleanup() override = 0;
    // A card moved between two piles (their numbers and the card code), or a game event.
    void karte_bewegt(int32_t a, int32_t b, int32_t c) override;
    // The player's memory kept with a saved game; true when it worked.
    virtual bool SaveState(const std::string& fileName);
    virtual bool LoadState(const std::string& fileName);
    // Without a player of its own the object plays the random move.
    void MakeMove() override;

    bool IsForGame(uint8_t gameType) const override { return gameType == gameType_; }
    void Log(const std::string& message) const override;
    std::string GetName() const override { return name_; }
    uint8_t GameType() const { return gameType_; }

private:
    std::string name_;
    uint8_t gameType_;
};

// The base of the per-seat player objects of the family games.
class TAIPlayer {
public:
    // Logs the class text and " created"; a descendant with its own class text passes false and
    // calls LogCreated from its own constructor, where its class text answers.
    explicit TAIPlayer(int32_t seat, bool logNow = true);
    virtual ~TAIPlayer() = default;
    virtual std::string ClassText() const { return "TAIPlayer"; }
    void Log(const std::string& message) const;
    int32_t Seat() const { return seat_; }

protected:
    void LogCreated() const;

private:
    int32_t seat_;
};

// --- Registry ---------------------------------------------------------------------------------
// How a game creates its computer-player object; seatCount is the player count set while the
// factory runs (0 keeps it).
struct TCardAIFactory {
    std::function<std::unique_ptr<TAbstractCardAIImpl>()> create;
    int seatCount = 0;
};
TCardAIFactory& CardAIFactory(int gameType);

// Registers the object of the current game type. One object serves a game type for a whole
// match; it is replaced when a new match begins (or when replace is true).
void CreateCardAIs(bool replace = false);
// Cleanup on every object in registration order, then the registry is emptied.
void CleanupCardAIs();
// The object registered for a game type, or nullptr.
TAbstractCardAIImpl* GetCardAIByType(int gameType);
int CardAICount();
// Marks that the next CreateCardAIs starts a new match.
void CardAIMatchStarts();

#endif
