-- The storage classes are bound in the player, not only in tests.
local crc = CS.Crc32()
crc:Update("123456789")
assert(CS.SQLiteHelper ~= nil, "the database classes are not bound")
CS.Engine.Debug.Log(("[exec] Crc32 %08x, Base32 %s"):format(crc.Value, CS.Base32Host.ToBase32String("vantle")))
