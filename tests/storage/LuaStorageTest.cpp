// What the scripts see of local storage, driven by Lua code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "scripting/lua/LuaEnv.h"
#include "scripting/lua/LuaException.h"
#include "scripting/lua/Stack.h"
#include "shell/storage/EncryptionHandler.h"
#include "shell/storage/LuaBindings.h"
#include "shell/storage/SimpleStringDict.h"
#include "tests/storage/StorageFixture.h"

namespace {

using testing::HasSubstr;

// Gives each test a fresh Lua environment with the storage bindings and the short name H for
// CS.SQLiteHelper. Tests pass whole chunks to Eval for a result or to ErrorOf for an error
// message. Most chunks join several values into one string, so one comparison covers a sequence of
// calls. Globals set by one chunk remain for the later ones.
class LuaStorageTest : public vantle::test::StorageFixture {
protected:
    LuaStorageTest() {
        // Has to come before the alias below, which reads the table that the bindings create.
        BindStorage(env_);
        env_.DoString("H = CS.SQLiteHelper", "setup");
    }

    // Runs a chunk that returns one value and reads it as T.
    template <typename T>
    T Eval(const std::string& code) {
        lua_State* L = env_.state();
        // Loading leaves either the compiled chunk or an error message on top of the stack, so a
        // syntax error is thrown with Lua's own text.
        if (luaL_loadstring(L, code.c_str()) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
        Scripting::ProtectedCall(L, 0, 1);
        // Reads the value before the pop, as Lua may collect a string once it is off the stack.
        T value = Scripting::Stack<T>::Get(L, -1);
        lua_pop(L, 1);
        return value;
    }

    // Gives the message of a failed chunk, or an empty string if it ran through, so a missing
    // error fails the substring checks. Other kinds of exception pass on to the test.
    std::string ErrorOf(const std::string& code) {
        try {
            env_.DoString(code, "test");
        } catch (const Scripting::LuaException& e) {
            return e.message();
        }
        return "";
    }

    // A database "lua.db", open, with a table items (id INTEGER primary, name TEXT).
    void OpenItems() {
        // db is a global on purpose: later chunks of the test use it. The asserts turn a failed
        // open or sync into a Lua error, so a test does not go on without its table.
        env_.DoString(
            "db = H.SQLiteDatabase.Create('lua.db'); assert(db:Open()); "
            "assert(db:SyncTable('items', {H.ColumnInfo('id', 'INTEGER', true), "
            "H.ColumnInfo('name', 'TEXT', false)}))",
            "open");
    }

    Scripting::LuaEnv env_;
};

TEST_F(LuaStorageTest, ADatabaseSyncsInsertsInOneTransactionAndQueries) {
    OpenItems();
    // Queued commands wait until Transaction runs them all, and NeedTransaction tells whether some
    // are waiting: true before, false after. Transaction returns 0 on success. Rows and columns
    // count from 0, so GetData(2, 0) is the id of the third row, 3. The result is released once
    // its values are copied out.
    EXPECT_EQ(Eval<std::string>(R"(
        for i = 1, 3 do
            local cmd = db:CreateCommand('INSERT INTO items VALUES (:id, :name)')
            cmd:BindInt64Parameter(':id', i)
            cmd:BindTextParameter(':name', 'n' .. i)
            db:QueueCommand(cmd)
        end
        local queued = db:NeedTransaction()
        local rc = db:Transaction()
        local data = db:Query('SELECT id, name FROM items ORDER BY id')
        local out = {tostring(queued), rc, data.Error, data.Rows, table.concat(data.Names, ','),
                     data:GetData(2, 0), data:GetData(2, 1), tostring(db:NeedTransaction())}
        data:Release()
        return table.concat(out, ' '))"),
              "true 0 0 3 id,name 3 n3 false");

    // Syncing again with a third column extends the table and keeps its rows: the three old rows
    // have NULL as score, hence the count 3. The type 'integer' in lower case still matches. A
    // failed Execute returns 1, and a failed query returns an object with an error code and no
    // rows, which still has to be released. Neither raises a Lua error.
    EXPECT_EQ(Eval<std::string>(R"(
        local cols = {H.ColumnInfo('id', 'integer', true), H.ColumnInfo('name', 'TEXT', false),
                      H.ColumnInfo('score', 'REAL', false)}
        local synced = db:SyncTable('items', cols)
        local bad = db:Query('SELECT nothing FROM nowhere')
        local nulls = db:Query('SELECT count(*) FROM items WHERE score IS NULL')
        local out = {tostring(synced), db:Execute('INSERT INTO items (id) VALUES (1)'), bad.Error, bad.Rows,
                     nulls:GetData(0, 0)}
        nulls:Release()
        bad:Release()
        db:Close()
        return table.concat(out, ' ') .. ' ' .. tostring(db:IsOpen()) .. ' ' .. tostring(db.fileSize > 0))"),
              "true 1 3 0 3 false true");
    // The return code carries no text, so the reason for the failure is found in the log.
    EXPECT_TRUE(Logged("[DB]Execute command failed: UNIQUE constraint failed: items.id"));
}

TEST_F(LuaStorageTest, EnumsCarrySQLitesValues) {
    // Extended codes keep the primary code in their low byte: 2067 is 8 * 256 + 19, a kind of
    // Constraint. Scripts can therefore compare these values with the codes SQLite returns.
    EXPECT_EQ(
        Eval<std::string>("return table.concat({H.Result.Constraint, H.Result.NonDBFile, H.Result.Done, "
                          "H.ExtendedResult.IOErrorRead, H.ExtendedResult.ConstraintUnique, "
                          "H.DataType.Blob, H.SQLiteOpenFlags.Create, H.ConfigOption.Serialized}, ' ')"),
        "19 26 101 266 2067 4 4 3");
}

// Every kind stores what the script bound: the type SQLite reports and the value read back.
TEST_F(LuaStorageTest, TheSixParameterKindsBindWhatTheScriptGave) {
    OpenItems();
    // Column x has no declared type, so SQLite keeps the type that was bound. 9007199254740993 is
    // 2^53 + 1, which a double cannot hold, so a detour through floating point would show. Strings
    // with a zero inside check that lengths are passed on. An empty blob stays a blob, while nil
    // becomes null. Ready-made parameters carry the expected value in back. The chunk lists the
    // mismatches, so an empty string means that all cases passed.
    EXPECT_EQ(Eval<std::string>(R"(
        db:Execute('CREATE TABLE v (k INTEGER, x)')
        local cases = {
            {'BindNullParameter', nil, 'null'},
            {'BindInt32Parameter', -2147483648, 'integer'},
            {'BindInt64Parameter', 9007199254740993, 'integer'},
            {'BindTextParameter', 'caf\u{E9}\0!', 'text'},
            {'BindRealParameter', 0.25, 'real'},
            {'BindBlobParameter', 'a\0b', 'blob'},
            {'BindTextParameter', nil, 'null'},
            {'BindBlobParameter', '', 'blob'},
            {'BindParameter', H.SQLiteBlobParameter.Create(':x', '\0\255'), 'blob', back = '\0\255'},
            {'BindParameter', H.SQLiteInt32Parameter.Create(':x', 7), 'integer', back = 7},
        }
        for i, c in ipairs(cases) do
            local cmd = db:CreateCommand('INSERT INTO v VALUES (:k, :x)')
            cmd:BindInt32Parameter(':k', i)
            if c[1] == 'BindParameter' then cmd:BindParameter(c[2])
            elseif c[1] == 'BindNullParameter' then cmd:BindNullParameter(':x')
            else cmd[c[1]](cmd, ':x', c[2]) end
            assert(cmd:ExecuteNonQuery() == 1)
        end
        local data = db:Query('SELECT typeof(x), x FROM v ORDER BY k')
        local wrong = {}
        for i, c in ipairs(cases) do
            local expected = c.back; if expected == nil then expected = c[2] end
            local kind, value = data:GetData(i - 1, 0), data:GetData(i - 1, 1)
            if kind ~= c[3] or value ~= expected or math.type(value) ~= math.type(expected) then
                wrong[#wrong + 1] = i .. ':' .. kind .. ':' .. tostring(value)
            end
        end
        data:Release()
        return table.concat(wrong, ' '))"),
              "");
}

TEST_F(LuaStorageTest, ScalarsAndParameterMisuseFromLua) {
    OpenItems();
    // A blob arrives as a Lua string of its full length, zero byte included. A query without rows
    // gives nil, not an error.
    EXPECT_EQ(Eval<std::string>(R"(
        local blob = db:CreateCommand("SELECT x'00ff'"):ExecuteScalar()
        local none = db:CreateCommand('SELECT id FROM items'):ExecuteScalar()
        return #blob .. ' ' .. tostring(none))"),
              "2 nil");
    // 2^31 is 2147483648, one above the largest 32-bit value. The pcall lets the chunk release the
    // command before it raises the error again; level 0 keeps the message unchanged.
    EXPECT_THAT(
        ErrorOf("local c = db:CreateCommand('SELECT :x'); "
                "local ok, err = pcall(c.BindInt32Parameter, c, ':x', 2^31); c:Release(); error(err, 0)"),
        HasSubstr("BindInt32Parameter: value does not fit a 32-bit integer"));
    // SQLite gives both uses of :a the same index, so one value would serve both. Two values under
    // that name are a conflict, and the later one does not simply win.
    EXPECT_THAT(ErrorOf("local c = db:CreateCommand('SELECT :a, :a'); c:BindInt64Parameter(':a', 1); "
                        "c:BindInt64Parameter(':a', 2); c:ExecuteScalar()"),
                HasSubstr("Conflict binding index for SQLiteParameter"));
}

// A handle from before its object went back to the pool (or was handed over) is refused; the object's next
// user is untouched.
TEST_F(LuaStorageTest, ReleasedHandlesAreRefusedWithAClearError) {
    OpenItems();
    struct Case {
        const char* what;
        const char* code;
        const char* message;
    };
    // Running a command hands it back to its pool, also when it fails; queueing a command or
    // binding a parameter hands it over too. The first case takes a new command before using the
    // old handle, since the pool may give out the same object again, and checks that its text is
    // the new one. Where an error is expected midway, pcall holds it back until the chunk has
    // released its command or emptied the queue.
    const Case cases[] = {
        {"an executed command",
         "local a = db:CreateCommand('SELECT 1'); a:ExecuteScalar(); "
         "local b = db:CreateCommand('SELECT 2'); local next = b.CommandText; b:Release(); "
         "assert(next == 'SELECT 2'); a:ExecuteNonQuery()",
         "SQLiteHelper.SQLiteCommand.ExecuteNonQuery: this SQLiteCommand was released to its pool"},
        {"a failed command",
         "local a = db:CreateCommand('SELECT nothing'); pcall(a.ExecuteScalar, a); "
         "return a.CommandText",
         "SQLiteHelper.SQLiteCommand.CommandText: this SQLiteCommand was released to its pool"},
        {"a queued command", "local a = db:CreateCommand('SELECT 1'); db:QueueCommand(a); a:ExecuteScalar()",
         "this SQLiteCommand was released to its pool and may not be used any more"},
        {"a queued command passed again",
         "local a = db:CreateCommand('SELECT 1'); db:Transaction(); "
         "db:QueueCommand(a); local ok, err = pcall(db.QueueCommand, db, a); db:Transaction(); error(err, 0)",
         "this SQLiteCommand was released to its pool"},
        {"a released result", "local q = db:Query('SELECT 1'); q:Release(); return q.Rows",
         "SQLiteHelper.QueryData.Rows: this QueryData was released to its pool"},
        {"a parameter bound twice",
         "local c = db:CreateCommand('SELECT :x'); "
         "local p = H.SQLiteInt64Parameter.Create(':x', 1); "
         "c:BindParameter(p); local ok, err = pcall(c.BindParameter, c, p); c:Release(); error(err, 0)",
         "this SQLiteInt64Parameter was released to its pool"},
    };
    // The cases share one database in turn, so each must leave no queued command behind for the
    // next.
    for (const Case& c : cases) {
        EXPECT_THAT(ErrorOf(c.code), HasSubstr(c.message)) << c.what;
    }
    // An ordinary query after all the refusals shows that the database and its pooled results
    // still work.
    EXPECT_EQ(Eval<std::int64_t>("local q = db:Query('SELECT 42'); local v = q:GetData(0, 0); q:Release(); "
                                 "return v"),
              42);
}

TEST_F(LuaStorageTest, TheStringDictionariesRoundTrip) {
    // Both classes run the same scripts, so they must behave alike for callers. The kind is part
    // of the name, which keeps their stored data apart.
    for (const std::string kind : {"SimpleStringDict", "EncryptedStringDict"}) {
        SCOPED_TRACE(kind);
        env_.DoString("Kind = CS." + kind + "; KindName = '" + kind + "'", "kind");
        // The second object e is created under the same name and finds what d serialized. 'gone'
        // is removed after Serialize with no second call, yet e does not have it. A missing key
        // reads as an empty string. The JSON lists keys in sorted order, city before name,
        // although name was set first.
        EXPECT_EQ(Eval<std::string>(R"(
            local d = Kind.Create('prefs.' .. KindName)
            d:Set('name', 'ann'); d:Set('city', 'caf\u{E9}'); d:Set('gone', 'x')
            d:Serialize()
            d:Remove('gone')
            local e = Kind.Create('prefs.' .. KindName)
            return table.concat({e:Get('name'), e:Get('city'), tostring(e:HasKey('gone')), e:Get('gone'),
                                 tostring(e:IsEmpty()), e.formatVersion, e:ToJson()}, '|'))"),
                  "ann|caf\u00e9|false||false|1|{\"city\":\"caf\u00e9\",\"name\":\"ann\"}");
        // '[1]' is valid JSON but not an object of strings, so FromJson raises an error, seen here
        // as false from pcall. Clear, like Remove, shows in a newly created object without another
        // Serialize.
        EXPECT_EQ(Eval<std::string>(R"(
            local d = Kind.Create('json.' .. KindName)
            d:FromJson('{"a":"1"}')
            d:Serialize()
            local ok, err = pcall(d.FromJson, d, '[1]')
            d:Clear()
            return d:ToJson() .. ' ' .. tostring(ok) .. ' ' .. tostring(Kind.Create('json.' .. KindName):IsEmpty()))"),
                  "{} false true");
    }
}

TEST_F(LuaStorageTest, ThePlainStoreSharesItsFileAndCopiesItsEntries) {
    // fileSize is -1 while there is no file. GetDataDict returns a copy: after t.k is changed, Get
    // still gives the 3 bytes of 'v\0w', not the 7 of 'changed', and the added key is unknown to
    // d.
    EXPECT_EQ(Eval<std::string>(R"(
        local d = CS.SimpleStringDict.Create('plain.dat')
        local before = d.fileSize
        d:Set('k', 'v\0w')
        d:Serialize()
        local t = d:GetDataDict()
        t.k = 'changed'; t.extra = 'x'
        return before .. ' ' .. d.fileSize .. ' ' .. #d:Get('k') .. ' ' .. tostring(d:HasKey('extra')))"),
              "-1 16 3 false");
    // Reads the script's data back from C++ under the same name. The explicit length keeps the
    // zero byte in the expected value.
    EXPECT_EQ(SimpleStringDict::Create("plain.dat")->Get("k"), std::string("v\0w", 3));
    // The database object is never opened. It only turns the short name into the full path, which
    // shows that both kinds of storage place their files alike.
    EXPECT_TRUE(
        Eval<bool>("return CS.FileHelper.RemoveFile(H.SQLiteDatabase.Create('plain.dat').DatabasePath)"));
    EXPECT_FALSE(Eval<bool>("return CS.FileHelper.RemoveFile('')"));
}

TEST_F(LuaStorageTest, Base32FromLua) {
    // Lua strings cannot be changed, so these calls return the filled buffer as a second result.
    // The byte 255 splits into 11111 and 11100, the symbols 31 and 28, written "96". The third
    // byte of the buffer is outside the range and stays as it was. A nil or short output gives -1,
    // and the buffer comes back with its old size. Decoding 'AAA' gives 0, as it is too short for
    // a number.
    EXPECT_EQ(Eval<std::string>(R"(
        local B = CS.Base32
        local n, symbols = B.Encode('\255', 0, 1, '\0\0\0', 0)
        local mapped, chars = B.MapAlphabet(symbols, 0, 2)
        local unmapped, back = B.UnmapAlphabet(chars, 0, 2)
        local m, bytes = B.Decode(back, 0, 2, '\0', 0)
        local none, out = B.Encode('a', 0, 1, nil, 0)
        local short, tooSmall = B.Encode('ab', 0, 2, '\0', 0)
        return table.concat({n, chars:sub(1, 2), tostring(mapped), tostring(unmapped), m, string.byte(bytes),
                             none, tostring(out), short, #tooSmall,
                             CS.Base32Host.ToBase32String('\255', false), B.Encode(0), B.Encode(0, true),
                             B.Decode(B.Encode(-123456)), B.Decode('AAA'), B.GetEncode32Length(4)}, ' '))"),
              "2 96 true true 1 255 -1 nil -1 1 96 AAAAAAA AAAAAAA= -123456 0 7");
    // Five bytes fill exactly eight symbols, so this text has no padding. Lower case is accepted
    // by the host decoder, and the last value shows that a leading zero byte is kept.
    EXPECT_EQ(Eval<std::string>(R"(
        local Host = CS.Base32Host
        local text = Host.EncodeAsBase32String('caf\u{E9}')
        return table.concat({text, Host.DecodeFromBase32String(text:lower()), Host.Decode(Host.Encode(77)),
                             Host.ToByteArray(Host.ToBase32String('\0\1'))}, ' '))"),
              "NPSYPS7K caf\u00e9 77 " + std::string("\0\1", 2));
}

TEST_F(LuaStorageTest, Crc32AndTheCipherFromLua) {
    // CBF43926 is the well-known CRC-32 check value for "123456789". The whole string, single
    // bytes and a slice must all reach it. In the slice call, 2 is an offset counted from 0 and 9
    // is a length, which leaves out the letters on both sides. Reset is needed between the runs,
    // because Update continues from the current state.
    EXPECT_EQ(Eval<std::string>(R"(
        local c = CS.Crc32()
        c:Update('123456789')
        local whole = c.Value
        c:Reset()
        for i = 1, 9 do c:Update(string.byte('123456789', i)) end
        local bytewise = c.Value
        c:Reset(); c:Update('xx123456789yy', 2, 9)
        return string.format('%08X %08X %08X', whole, bytewise, c.Value))"),
              "CBF43926 CBF43926 CBF43926");
    // A number is taken as one byte, and 256 is the first value out of range; it is refused, not
    // cut to 0.
    EXPECT_THAT(ErrorOf("CS.Crc32():Update(256)"), HasSubstr("Update: a byte is 0-255"));

    const std::string cipher = Eval<std::string>("return CS.EncryptionHandler.Encrypt('nine char')");
    // Cipher bytes are arbitrary, so this checks that they pass through a Lua string unchanged.
    EXPECT_EQ(cipher, EncryptionHandler::Encrypt("nine char"));
    // The refused input has 12 characters, which is no whole number of blocks. The words 'empty'
    // and 'refused' appear only if the comparison holds; otherwise false reaches table.concat,
    // which raises an error.
    EXPECT_EQ(Eval<std::string>(R"(
        local E = CS.EncryptionHandler
        local c = E.Encrypt('nine char')
        return table.concat({#c, E.Decrypt(c), E.Decrypt(E.Encrypt('a\0b')), E.Encrypt(nil) == '' and 'empty',
                             E.Decrypt('twelve chars') == '' and 'refused', E.GetMD5(''),
                             #E.GetHMAC_SHA256HEX('k', 'd'), E.SingleDecrypt(E.SingleEncrypt('abc'))}, ' '))"),
              "16 nine char ab empty refused d41d8cd98f00b204e9800998ecf8427e 64 abc");
    // The conversion helpers do not tell empty from missing: an empty string becomes nil, as nil
    // itself does.
    EXPECT_EQ(Eval<std::string>(R"(
        local X = CS.EncryptionHelper
        return table.concat({tostring(X.String2BytesForEncryption('')), X.String2BytesForEncryption('ab'),
                             tostring(X.Bytes2StringForEncryption(nil)), tostring(X.IsNullOrEmpty(nil)),
                             tostring(X.IsNullOrEmpty('a'))}, ' '))"),
              "nil ab nil true false");
}

TEST_F(LuaStorageTest, ConnectionKeysMustBeTextOrBytes) {
    // Takes just the full path from the database object, because the connection classes used below
    // are given paths, not short names.
    env_.DoString("rawPath = H.SQLiteDatabase.Create('raw.db').DatabasePath", "path");
    // A table counts as a byte array only if each entry is a number from 0 to 255, so one text
    // entry or the value 300 spoils it. H.Result is a table too, but not an array.
    const char* refused[] = {"42", "true", "{1, 2, 'x'}", "{300}", "function() end", "H.Result"};
    // A key can be given through the configuration or through SetKey, so each bad value is tried
    // both ways.
    for (const char* key : refused) {
        EXPECT_THAT(ErrorOf(std::string("H.SQLiteConfig(rawPath, true, ") + key + ")"),
                    HasSubstr("Encryption keys must be strings or byte arrays"))
            << key;
        EXPECT_THAT(ErrorOf(std::string("H.SQLiteConnection(rawPath, nil):SetKey(") + key + ")"),
                    HasSubstr("Encryption keys must be strings or byte arrays"))
            << key;
    }
    // A key given as bytes must have exactly 32 of them, and 31 is the nearest wrong length. Text
    // keys have no such rule: a key of four characters works below.
    EXPECT_THAT(
        ErrorOf("local k = {} for i = 1, 31 do k[i] = i end H.SQLiteConnection(H.SQLiteConfig(rawPath, "
                "true, k))"),
        HasSubstr("Key must be 32 bytes (256-bit)"));
    EXPECT_THAT(ErrorOf("H.SQLiteConfig(rawPath, true, 'k', function() end)"),
                HasSubstr("Key actions are not available to scripts"));
    EXPECT_THAT(ErrorOf("H.SQLiteConnection(nil)"), HasSubstr("Value cannot be null."));

    // The bytes i * 7 end at 224, so all fit a byte. The text key contains a quote, which would
    // break a statement built without quoting. Each key has its own file, since a database can be
    // read only with the key it was created with. Commands are created and run in one expression,
    // as they are used up by the call. After Dispose the connection reports that it is closed.
    // Quote doubles an inner quote and writes nil as NULL without quotes.
    EXPECT_EQ(Eval<std::string>(R"(
        local raw = {} for i = 1, 32 do raw[i] = i * 7 end
        local out = {}
        for _, key in ipairs({"it's", raw}) do
            local path = rawPath .. (type(key) == 'table' and '.raw' or '.text')
            local config = H.SQLiteConfig(path, H.SQLiteOpenFlags.ReadWrite | H.SQLiteOpenFlags.Create, true, key,
                                          nil, nil, nil, 'o')
            local conn = H.SQLiteConnection(config)
            H.SQLiteCommand.Create(conn, 'CREATE TABLE t (x)'):ExecuteNonQuery()
            conn:BeginTransaction()
            H.SQLiteCommand.Create(conn, 'INSERT INTO t VALUES (1)'):ExecuteNonQuery()
            conn:Commit()
            out[#out + 1] = H.SQLiteCommand.Create(conn, 'SELECT count(*) FROM t'):ExecuteScalar()
            conn:Dispose()
            out[#out + 1] = tostring(conn.IsOpen)
        end
        return table.concat(out, ' ') .. ' ' .. H.SQLiteConnection.Quote("it's") .. ' ' .. H.SQLiteConnection.Quote(nil))"),
              "1 false 1 false 'it''s' NULL");
}

}  // namespace
