/*
 * Runs Lua chunks against the network bindings, with an HTTP and a UDP peer in the same process as
 * the other end. A chunk keeps its results in Lua globals, since its locals end with it; the C++
 * side then pumps frames until a global set by the callback turns true and checks the rest in C++
 * or in a second chunk. A failing Lua assert or a refused call comes out of DoString as a
 * LuaException, so expecting a throw or no throw is how these tests judge a script. The engine's
 * classes have to be bound before the network ones, and the engine has to stop while the Lua state
 * and the peers still exist.
 */
#include <gtest/gtest.h>

#include "scripting/lua/LuaEnv.h"
#include "scripting/lua/LuaException.h"
#include "scripting/lua/LuaHeaders.h"
#include "scripting/engine/EngineBindings.h"
#include "shell/net/LuaBindings.h"
#include "tests/net/NetFixture.h"
#include "tests/peers/HttpPeer.h"
#include "tests/peers/UdpPeer.h"

namespace {

class LuaNetTest : public vantle::test::NetFixture {
protected:
    // The members below are destroyed before the base destructor runs, so the engine is stopped
    // here, while env_ and the peers are still alive. The base destructor calls StopEngine again,
    // so a second call has to be harmless.
    ~LuaNetTest() override { StopEngine(); }

    void SetUp() override {
        // The empty path gives the bare peer URL, to which the code under test appends paths such
        // as /api/checkupdate.
        StartNetwork(http_.Url(""));
        Scripting::BindEngine(env_);  // as the Lua host does: the engine's classes come first
        BindNet(env_);
    }

    // A global that no script has set reads as nil and so as false, which lets Pump poll it before
    // the callback has run. By Lua's rules other values count as true, even 0 and the empty
    // string. The pop balances the push of lua_getglobal; without it the stack would grow by one
    // slot per polled frame.
    bool Global(const char* name) {
        lua_getglobal(env_.state(), name);
        const bool value = lua_toboolean(env_.state(), -1) != 0;
        lua_pop(env_.state(), 1);
        return value;
    }

    // Members are destroyed in reverse order, so env_ goes first and the peers outlive the Lua
    // state with the callbacks it holds.
    peers::HttpPeer http_;
    peers::UdpPeer udp_;
    Scripting::LuaEnv env_;
};

TEST_F(LuaNetTest, ScriptBuildsADatagramWithAWriterAndReadsTheAnswer) {
    // The raw string below cannot take in a C++ value, so the peer's URL reaches the script
    // through a global.
    env_.DoString("udpUrl = '" + udp_.Url() + "'");
    env_.DoString(R"(
        local net = CS.NetLibManager.Instance
        local request = net:CreateGeneralUdpRequest(udpUrl, 2000, 0)
        local writer = net:CreateBufferBlockWriter(request.ReqDatagram)
        writer:writeMessageId(request.MessageId)
        writer:write("hello")
        net:ReleaseBufferBlockWriter(writer)
        staleWriter = writer
        request:SetCallback(function()
            local reader = net:CreateBufferBlockReader(request.RespDatagram)
            answerId = reader:readMessageId()
            answerText = reader:read(reader:GetLeftLength())
            sentId = request.MessageId
            rcode = request.Rcode
            net:ReleaseBufferBlockReader(reader)
            done = true
        end)
        request:Send()
    )");
    // The callback sets done as its last statement, so once it is true the other globals are set
    // as well.
    ASSERT_TRUE(Pump([&] { return Global("done"); }));
    // This is a new chunk, so it sees the globals answerId, answerText and rcode but not the
    // locals net and request of the first one.
    EXPECT_NO_THROW(env_.DoString(R"(
        assert(answerId == sentId, "id")
        assert(answerText == "ack:hello", answerText)
        assert(rcode == CS.NetLib.ResultCode.Succeeded)
    )"));
    // A writer handle from before its release is refused.
    EXPECT_THROW(env_.DoString("staleWriter:write('x')"), Scripting::LuaException);
}

TEST_F(LuaNetTest, ScriptSendsASignedRequestAndReadsTheAnswerInItsCallback) {
    // The callback stores what it saw, sets done and then raises an error. This shows that a
    // failing script callback is logged and neither breaks the frame loop nor keeps the request
    // out of its pool.
    env_.DoString(R"(
        local net = CS.NetLibManager.Instance
        local url = CS.NetLibManager.GetCheckHotfixUrl() .. "?x=1"
        local request = net:CreateApiServerHttpRequest(99, 1700000000, url, 5000, 0)
        request:SetHeader("Content-Type", "application/json")
        request:SetRequestString("{}")
        request:SetCallback(function()
            status = request.Status
            signature = request:GetHeader("Signature")
            done = true
            error("callback failed on purpose")
        end)
        request:Send()
    )");
    ASSERT_TRUE(Pump([&] { return Global("done"); }));
    EXPECT_TRUE(Logged("LuaException"));
    const peers::PeerRequest seen = http_.Requests().back();
    // The script's URL ends in ?x=1, which the peer does not count as part of the path.
    EXPECT_EQ(seen.path, "/api/checkupdate");
    // The string from lua_tostring belongs to Lua and is sure to stay valid just while the value
    // is on the stack, so the comparison comes before the pop.
    lua_getglobal(env_.state(), "signature");
    EXPECT_EQ(seen.Header("Signature"), lua_tostring(env_.state(), -1));
    lua_pop(env_.state(), 1);
    // The Content-Type header set by the script has to be among the signed names, in lower case.
    EXPECT_NE(seen.Header("Signature").find(";content-type;SIGNED-PAYLOAD;"), std::string::npos);
    // The request is back in its pool although its callback raised an error.
    EXPECT_EQ(manager().ApiServerHttpRequestPool.IsEmpty(), false);
}

TEST_F(LuaNetTest, OutOfRangeSizesAndBadHeadersRaiseLuaErrors) {
    // Each entry has to raise. Examples: length 4 for the 3 bytes of 'abc'; 1 << 40, which does
    // not fit 32 bits; a length of -1; enlarging a block made with 2000 to 10. The doubled
    // backslashes leave the escapes to Lua, which turns them into a real line break inside the
    // header value. That script catches the error with pcall so it can still discard the request,
    // and assert(ok) then raises it anew. In the last one the second Discard is what raises.
    for (const char* script : {
             "CS.NetLib.BufferBlock('abc', 4)",
             "CS.NetLib.BufferBlock():Commit(1)",
             "CS.NetLib.BufferBlock():Hold(1 << 40)",
             "CS.NetLib.BufferBlock():AppendData('ab', -1)",
             "CS.NetLib.BufferBlock(2000):Enlarge(10)",
             "CS.NetLib.BufferBlock():SetData('x', 'EBCDIC')",
             "CS.NetLib.BufferBlock():GetString('UTF-7')",
             "local r = CS.NetLibManager.Instance:CreateGeneralHttpRequest('http://127.0.0.1:9/', 'GET', "
             "100, 0) "
             "local ok = pcall(r.SetHeader, r, 'X', 'a\\r\\nB: c') r:Discard() assert(ok)",
             "local r = CS.NetLibManager.Instance:CreateGeneralHttpRequest('http://127.0.0.1:9/', 'GET', "
             "100, 0) "
             "r:Discard() r:Discard()",
         }) {
        EXPECT_THROW(env_.DoString(script), Scripting::LuaException) << script;
    }
    // In contrast to the calls above, a read outside the block's 16 bytes is no error: 17 and -1
    // both give nil and leave the read position at 0.
    EXPECT_NO_THROW(env_.DoString(R"(
        local block = CS.NetLib.BufferBlock(16)
        assert(block.Bytes == 16)
        local reader = CS.NetLibManager.Instance:CreateBufferBlockReader(block)
        assert(reader:read(17) == nil and reader:read(-1) == nil and reader:GetTotalRead() == 0)
    )"));
}


// The script drops its blocks; the reader and writer still hold them.
TEST_F(LuaNetTest, CursorsKeepTheScriptsBlocksAliveAcrossCollection) {
    // Both blocks are temporaries, so after the calls no script variable refers to them. An object
    // with a finalizer needs a second collection before its memory is freed, hence the two calls.
    // The 200 junk blocks of the same length 10 are there to overwrite memory that was freed too
    // early, which would show as x's in place of 'kept bytes'. Init is checked the same way, as it
    // has to hold the new block too.
    EXPECT_NO_THROW(env_.DoString(R"(
        local net = CS.NetLibManager.Instance
        local reader = net:CreateBufferBlockReader(CS.NetLib.BufferBlock('kept bytes', 10))
        local writer = net:CreateBufferBlockWriter(CS.NetLib.BufferBlock())
        collectgarbage() collectgarbage()
        for i = 1, 200 do local junk = CS.NetLib.BufferBlock(string.rep('x', 10), 10) end
        collectgarbage()
        assert(writer:write('abc') and writer:GetTotalWrite() == 3)
        assert(reader:read(10) == 'kept bytes')
        local block = CS.NetLib.BufferBlock()
        reader:Init(block)
        block = nil
        collectgarbage()
        assert(reader:GetLeftLength() == 0)
        net:ReleaseBufferBlockReader(reader)
        net:ReleaseBufferBlockWriter(writer)
    )"));
}

TEST_F(LuaNetTest, ScriptsNameTextEncodingsForBlocksAndBodies) {
    env_.DoString("echoUrl = '" + http_.Url("/echo") + "'");
    EXPECT_NO_THROW(env_.DoString(R"(
        local block = CS.NetLib.BufferBlock()
        block:SetData('h\u{E9}', 'UTF-16LE')
        assert(block.Data == 'h\0\xE9\0')
        block:AppendData('!', 'UTF-16LE')
        assert(block:GetString('UTF-16LE') == 'h\u{E9}!' and block:GetString() == 'h\0\xE9\0!\0')
        block:SetData('\u{E9}t\u{E9}', 'Latin-1')
        assert(block.Bytes == 3 and block:GetString('latin1') == '\u{E9}t\u{E9}')
        local net = CS.NetLibManager.Instance
        local request = net:CreateGeneralHttpRequest(echoUrl, 'POST', 5000, 0)
        request:SetRequestString('caf\u{E9}', 'ISO-8859-1')
        assert(request.Body == 'caf\xE9')
        request:SetCallback(function()
            answer = request:GetResponseString('Latin-1')
            ascii = request:GetResponseString('ASCII')
        end)
        request:Send()
    )"));
    // A non-empty string counts as true, so answer serves as the done flag. The callback sets
    // ascii before it returns, so both are there when Pump looks again.
    ASSERT_TRUE(Pump([&] { return Global("answer"); }));
    // Byte E9 lies outside ASCII, so that decoding puts a question mark in its place instead of
    // failing.
    EXPECT_NO_THROW(env_.DoString("assert(answer == 'caf\\u{E9}' and ascii == 'caf?')"));
}
}  // namespace
