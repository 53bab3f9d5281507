-- Blocks in the booted player: cursors keep a script's blocks, Enlarge keeps what a block holds,
-- named text encodings.
local net = CS.NetLibManager.Instance
local reader = net:CreateBufferBlockReader(CS.NetLib.BufferBlock('kept', 4))
collectgarbage()
collectgarbage()
assert(reader:read(4) == 'kept', 'the reader lost its block')
net:ReleaseBufferBlockReader(reader)

local block = CS.NetLib.BufferBlock(2000)
assert(not pcall(block.Enlarge, block, 10), 'Enlarge below the held bytes was accepted')
assert(block.Bytes == 2000)

block:SetData('h\u{E9}', 'UTF-16BE')
assert(block.Data == '\0h\0\xE9' and block:GetString('UTF-16BE') == 'h\u{E9}')
local ok, err = pcall(block.SetData, block, 'x', 'EBCDIC')
assert(not ok and tostring(err):find('EBCDIC', 1, true), 'an unknown encoding was accepted')
CS.Engine.Debug.Log('[exec] net blocks ok')
