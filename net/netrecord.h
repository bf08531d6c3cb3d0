// The 244-byte record every network message travels in, its vocabulary and its wire form. The
// record is written and read field by field at fixed little-endian offsets; a struct is never
// copied to the wire. Texts are Windows-1252 bytes behind a length byte.
#ifndef ZZ_NET_NETRECORD_H
#define ZZ_NET_NETRECORD_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kNetRecordSize = 244;

constexpr int32_t kRecordMagic = 12345;
constexpr int32_t kRecordTailMagic = 54321;
// Notices of a relay server: a message dialog, a plain box of text and sender, a box of the
// record's debug text.
constexpr int32_t kNoticeDialog = 12342;
constexpr int32_t kNoticeBox = 12343;
constexpr int32_t kNoticeDebug = 12344;

// Field widths of the two texts.
constexpr size_t kRecordTextMax = 184;
constexpr size_t kRecordSenderMax = 18;
constexpr int kRecordDataCount = 18;

// Byte offsets of the fields on the wire.
namespace netofs {
constexpr size_t magic = 0, kind = 4, origin = 5, route = 6, sub = 7, data = 8, spare = 26, valueA = 28, valueB = 32,
                 text = 36, sender = 221, tailMagic = 240;
}

// Record kinds.
enum : uint8_t {
    nkChat = 0,         // CHATMSG
    nkJoinRequest = 1,  // JOINREQ
    nkJoinAnswer = 2,   // JOINRESP
    nkInput = 3,        // CGINPUT: one move
    nkStatusRequest = 4,
    nkStatusAnswer = 5,
    nkStatusPush = 6,
    nkInfoPush = 7,
    nkSynchronize = 8,
    nkRefresh = 9,
    nkLobbyRequest = 10,
    nkEmpty = 11,
};

// Subkinds of STATUSPUSH, INFOPUSH and SYNCHRONIZE.
enum : uint8_t {
    spGameStart = 2,   // _GAMESTART
    spDisconnect = 5,  // _DISCONECT
};
enum : uint8_t {
    ipGameInfo = 1,    // _SPIELINFO ("game information")
    ipPlayerInfo = 2,  // _PLAYERINFO
    ipPile = 3,        // _STAPEL ("pile")
    ipDropped = 4,     // _DROPPED: the host tells a seat it was dropped (a subkind older peers ignore)
    ipTimeLimit = 5,   // _TL
    ipKick = 6,        // _KICK
    ipWelcome = 7,     // _UNIINFO: the table's description for a new connection
    ipChecksum = 8,    // _CHECKSUM
    ipBlockMsg = 9,    // _BLOCKMSG
    // _REJOIN: the host's state of the match for a seat it gives back to its returning player, text
    // "hands;seat on turn;dealer;total of seat 1;...;total of seat n" (a subkind older peers ignore)
    ipRejoin = 10,
    // _DIGEST: the host's check value of one seat's rejoin token (valueA the seat, text 32 hex
    // digits); every guest keeps them, so that a substitute host can check a returning player
    ipSeatDigest = 11,
    // _MOVES: after a lost host, how many moves of the hand (valueA) a machine knows (valueB);
    // the one that knows more sends the others the moves they lack
    ipMoveCount = 12,
};
// A seat's rejoin token travels in the two value fields (valueA the low, valueB the high 32 bits):
// from the host in the join answer that seats a guest (sub 1), and back from a dropped guest in the
// join request that asks for its seat again (data[9] 1, the rejoin mark). Neither is ever logged.
enum : uint8_t { syState = 1 };  // _STATE

// Routing codes.
enum : uint8_t {
    nrAll = 0,     // host to every client
    nrAllBut = 1,  // host to every client but the given connection (none given: every client)
    nrOne = 2,     // only the given connection
    nrDirect = 3,  // the given connection, past the resend cache; not a table message
    nrToHost = 4,  // client to host; the host relays and handles it
    nrNew = 5,     // a new record's value; not a table message
};

// Lobby commands carried in `sub` of a lobby request.
enum : uint8_t {
    lcOther = 0,
    lcGetServerList = 1,
    lcGetRoomList = 2,
    lcGetGameList = 3,
    lcGetIp = 4,
    lcGetState = 5,
    lcCreate = 6,
    lcClose = 7,
    lcIpRefresh = 8,
    lcReboot = 9,
    lcAddServer = 11,
    lcGetState2 = 12,
};

struct TNetRecord {
    int32_t magic = kRecordMagic;
    uint8_t kind = nkEmpty;
    uint8_t origin = 5;
    uint8_t route = nrNew;
    uint8_t sub = 0;
    std::array<int8_t, kRecordDataCount> data{};
    int32_t valueA = 0;
    int32_t valueB = 0;
    std::string text;    // at most 184 characters
    std::string sender;  // at most 18 characters
    int32_t tailMagic = kRecordTailMagic;
};

using TNetRecordBytes = std::array<uint8_t, kNetRecordSize>;

// A rejoin token in the two value fields, and out of them.
inline void PutRecordToken(TNetRecord& r, uint64_t token) {
    r.valueA = static_cast<int32_t>(static_cast<uint32_t>(token & 0xffffffffu));
    r.valueB = static_cast<int32_t>(static_cast<uint32_t>(token >> 32));
}
inline uint64_t RecordToken(const TNetRecord& r) {
    return static_cast<uint64_t>(static_cast<uint32_t>(r.valueA)) |
           static_cast<uint64_t>(static_cast<uint32_t>(r.valueB)) << 32;
}

// The wire form; texts longer than their field are cut, unused bytes are 0.
TNetRecordBytes WriteNetRecord(const TNetRecord& r);
// Reads the wire form. A length byte larger than its field is cut to the field, so no text reads
// into the fields behind it.
TNetRecord ReadNetRecord(const uint8_t* bytes);

// The record carries one of the two magic numbers wrong (not a notice, not a record).
bool NetRecordIsNotice(const TNetRecord& r);
bool NetRecordIntact(const TNetRecord& r);

// The debug name of a kind ("CHATMSG", ..., "TRANSFERERROR" for one without a name).
std::string NetKindName(int kind);

#endif
