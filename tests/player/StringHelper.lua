-- The foundation helpers are bound in the player: CS.StringHelper answers an --exec script.
local md5 = CS.StringHelper.GetMD5("abc")
assert(md5 == "900150983cd24fb0d6963f7d28e17f72", "GetMD5('abc') gave " .. tostring(md5))
assert(CS.StringHelper.GetMD5(nil) == "d41d8cd98f00b204e9800998ecf8427e", "nil is not read as empty text")
assert(CS.StringHelper.ReplaceTraceBack("a\nb") == "a\nb", "ReplaceTraceBack changed its message")
CS.Engine.Debug.Log("[exec] StringHelper md5 " .. md5)
