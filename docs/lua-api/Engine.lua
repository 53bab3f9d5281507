---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.Engine.Animator: CS.Engine.Behaviour
---@field currentStateName string read-only
---@field speed number
CS.Engine.Animator = {}

---@param a1 string
function CS.Engine.Animator:Play(a1) end

---@param a1 string
---@param a2 number
---@param a3 string?
function CS.Engine.Animator:AddState(a1, a2, a3) end

---@param a1 string
---@return boolean
function CS.Engine.Animator:HasState(a1) end

---@class CS.Engine.Application
---@field isPlaying boolean read-only (static)
---@field persistentDataPath string read-only (static)
---@field dataPath string read-only (static)
---@field identifier string read-only (static)
---@field internetReachability integer read-only (static)
---@field systemLanguage string read-only (static)
---@field systemCopyBuffer string (static)
CS.Engine.Application = {}

function CS.Engine.Application.Quit() end

---@param a1 string
function CS.Engine.Application.OpenURL(a1) end

---@class CS.Engine.AsyncOperation
---@field isDone boolean read-only
---@field progress number read-only
---@field error string read-only
CS.Engine.AsyncOperation = {}

---@class CS.Engine.AudioClip: CS.Engine.Object
---@field length number read-only
---@field channels integer read-only
---@field frequency integer read-only
---@field encoding integer read-only
CS.Engine.AudioClip = {}

---@class CS.Engine.Behaviour: CS.Engine.Component
---@field enabled boolean
---@field isActiveAndEnabled boolean read-only
CS.Engine.Behaviour = {}

---@param a1 string
---@param a2 number
function CS.Engine.Behaviour:Invoke(a1, a2) end

---@param a1 string?
function CS.Engine.Behaviour:CancelInvoke(a1) end

---@param a1 string
---@return boolean
function CS.Engine.Behaviour:IsInvoking(a1) end

---@class CS.Engine.BoxCollider: CS.Engine.Collider
---@field center CS.Engine.Vector3
---@field size CS.Engine.Vector3
CS.Engine.BoxCollider = {}

---@class CS.Engine.BoxCollider2D: CS.Engine.Collider2D
---@field size CS.Engine.Vector2
CS.Engine.BoxCollider2D = {}

---@param a1 CS.Engine.Sprite
function CS.Engine.BoxCollider2D:AttachSprite(a1) end

---@class CS.Engine.Button: CS.Engine.Selectable
---@field onClick CS.Engine.Button.ButtonClickedEvent read-only
CS.Engine.Button = {}

---@class CS.Engine.Button.ButtonClickedEvent
CS.Engine.Button.ButtonClickedEvent = {}

---@param a1 function
function CS.Engine.Button.ButtonClickedEvent:Add(a1) end

---@param a1 function
---@return boolean
function CS.Engine.Button.ButtonClickedEvent:Remove(a1) end

---@param a1 function
function CS.Engine.Button.ButtonClickedEvent:AddListener(a1) end

---@param a1 function
---@return boolean
function CS.Engine.Button.ButtonClickedEvent:RemoveListener(a1) end

function CS.Engine.Button.ButtonClickedEvent:Invoke() end

function CS.Engine.Button.ButtonClickedEvent:RemoveAllListeners() end

---@class CS.Engine.Camera: CS.Engine.Behaviour
---@field main CS.Engine.Camera read-only (static)
---@field orthographic boolean
---@field orthographicSize number
---@field fieldOfView number
---@field depth number
---@field pixelWidth integer read-only
---@field pixelHeight integer read-only
---@field targetTexture CS.Engine.RenderTexture
CS.Engine.Camera = {}

---@param a1 CS.Engine.Vector3
---@return CS.Engine.Vector3
function CS.Engine.Camera:WorldToScreenPoint(a1) end

---@param a1 CS.Engine.Vector3
---@return CS.Engine.Vector3
function CS.Engine.Camera:ScreenToWorldPoint(a1) end

---@param a1 CS.Engine.Vector3
---@return CS.Engine.Vector3
function CS.Engine.Camera:WorldToViewportPoint(a1) end

---@param a1 CS.Engine.Vector3
---@return CS.Engine.Vector3
function CS.Engine.Camera:ViewportToWorldPoint(a1) end

---@class CS.Engine.CircleCollider2D: CS.Engine.Collider2D
---@field radius number
CS.Engine.CircleCollider2D = {}

---@class CS.Engine.Collider: CS.Engine.Behaviour
CS.Engine.Collider = {}

---@class CS.Engine.Collider2D: CS.Engine.Behaviour
---@field offset CS.Engine.Vector2
CS.Engine.Collider2D = {}

---@param a1 CS.Engine.Vector2
---@return boolean
function CS.Engine.Collider2D:OverlapPoint(a1) end

---@class CS.Engine.Color
---@overload fun(): CS.Engine.Color
---@overload fun(a1: number, a2: number, a3: number): CS.Engine.Color
---@overload fun(a1: number, a2: number, a3: number, a4: number): CS.Engine.Color
---@field r number
---@field g number
---@field b number
---@field a number
---@field white CS.Engine.Color read-only (static)
---@field black CS.Engine.Color read-only (static)
---@field clear CS.Engine.Color read-only (static)
CS.Engine.Color = {}

---@return CS.Engine.Color
---@overload fun(a1: number, a2: number, a3: number): CS.Engine.Color
---@overload fun(a1: number, a2: number, a3: number, a4: number): CS.Engine.Color
function CS.Engine.Color.New() end

---@class CS.Engine.Component: CS.Engine.Object
---@field gameObject CS.Engine.GameObject read-only
---@field transform CS.Engine.Transform read-only
CS.Engine.Component = {}

---@param a1 any
---@return CS.Engine.Component
function CS.Engine.Component:GetComponent(a1) end

---@param a1 string?
---@return any
function CS.Engine.Component:GetLuaTable(a1) end

---@param a1 string
---@return CS.Engine.Object
function CS.Engine.Component:GetRef(a1) end

function CS.Engine.Component:RemoveSelf() end

---@param a1 number
---@param a2 number
---@param a3 number
function CS.Engine.Component:SetPos(a1, a2, a3) end

---@return number
---@return number
---@return number
function CS.Engine.Component:GetPos() end

---@class CS.Engine.ContentSystem
---@field initialized boolean read-only (static)
CS.Engine.ContentSystem = {}

---@return CS.Engine.RoutineResultBool
function CS.Engine.ContentSystem.Initialize() end

---@param a1 string[]
---@return CS.Engine.RoutineResultInteger
function CS.Engine.ContentSystem.GetDownloadSize(a1) end

---@param a1 string[]
---@return CS.Engine.RoutineResultBool
function CS.Engine.ContentSystem.DownloadDependencies(a1) end

---@param a1 string
---@param a2 any?
---@return CS.Engine.RoutineResultObject
function CS.Engine.ContentSystem.LoadAssetAsync(a1, a2) end

---@param a1 string
---@param a2 CS.Engine.Transform?
---@return CS.Engine.RoutineResultGameObject
function CS.Engine.ContentSystem.InstantiateAsync(a1, a2) end

---@param a1 string
---@param a2 integer?
---@return CS.Engine.RoutineResultScene
function CS.Engine.ContentSystem.LoadSceneAsync(a1, a2) end

---@param a1 CS.Engine.Scene
---@return CS.Engine.RoutineResultBool
function CS.Engine.ContentSystem.UnloadSceneAsync(a1) end

---@param a1 CS.Engine.Object
---@return boolean
function CS.Engine.ContentSystem.Release(a1) end

---@param a1 CS.Engine.GameObject
---@return boolean
function CS.Engine.ContentSystem.ReleaseInstance(a1) end

---@class CS.Engine.Debug
CS.Engine.Debug = {}

---@param a1 string
function CS.Engine.Debug.Log(a1) end

---@param a1 string
function CS.Engine.Debug.LogWarning(a1) end

---@param a1 string
function CS.Engine.Debug.LogError(a1) end

---@class CS.Engine.DeviceInput
CS.Engine.DeviceInput = {}

---@param a1 CS.Engine.Vector2
function CS.Engine.DeviceInput.MoveMouse(a1) end

---@param a1 integer
function CS.Engine.DeviceInput.PressMouseButton(a1) end

---@param a1 integer
function CS.Engine.DeviceInput.ReleaseMouseButton(a1) end

---@class CS.Engine.Font: CS.Engine.Object
---@field familyName string read-only
CS.Engine.Font = {}

---@param a1 string
---@return boolean
function CS.Engine.Font:HasCharacter(a1) end

---@param a1 string
---@return CS.Engine.Font
function CS.Engine.Font.CreateDynamicFontFromOSFont(a1) end

---@class CS.Engine.GameObject: CS.Engine.Object
---@overload fun(a1: string?): CS.Engine.GameObject
---@field transform CS.Engine.Transform read-only
---@field activeSelf boolean read-only
---@field activeInHierarchy boolean read-only
---@field layer integer
---@field tag string read-only
CS.Engine.GameObject = {}

---@param a1 string?
---@return CS.Engine.GameObject
function CS.Engine.GameObject.New(a1) end

---@param a1 boolean
function CS.Engine.GameObject:SetActive(a1) end

---@param a1 string
---@return boolean
function CS.Engine.GameObject:CompareTag(a1) end

---@param a1 any
---@return CS.Engine.Component
function CS.Engine.GameObject:GetComponent(a1) end

---@param a1 any
---@param a2 boolean?
---@return CS.Engine.Component
function CS.Engine.GameObject:GetComponentInChildren(a1, a2) end

---@param a1 any
---@param a2 boolean?
---@return CS.Engine.Component[]
function CS.Engine.GameObject:GetComponentsInChildren(a1, a2) end

---@param a1 string
---@return CS.Engine.GameObject
function CS.Engine.GameObject.Find(a1) end

---@param a1 string
---@return CS.Engine.GameObject
function CS.Engine.GameObject.FindWithTag(a1) end

---@param a1 string?
---@return any
function CS.Engine.GameObject:GetLuaTable(a1) end

---@param a1 string
---@return CS.Engine.Object
function CS.Engine.GameObject:GetRef(a1) end

function CS.Engine.GameObject:RemoveSelf() end

---@param a1 number
---@param a2 number
---@param a3 number
function CS.Engine.GameObject:SetPos(a1, a2, a3) end

---@return number
---@return number
---@return number
function CS.Engine.GameObject:GetPos() end

function CS.Engine.GameObject:RemoveChildren() end

---@class CS.Engine.Graphic: CS.Engine.Behaviour
---@field color CS.Engine.Color
---@field raycastTarget boolean
---@field material CS.Engine.Material
---@field rectTransform CS.Engine.RectTransform read-only
CS.Engine.Graphic = {}

function CS.Engine.Graphic:SetAllDirty() end

---@class CS.Engine.Graphics
CS.Engine.Graphics = {}

---@param a1 CS.Engine.Texture2D
---@param a2 CS.Engine.RenderTexture
function CS.Engine.Graphics.Blit(a1, a2) end

---@class CS.Engine.Image: CS.Engine.Graphic
---@field sprite CS.Engine.Sprite
---@field type integer
---@field preserveAspect boolean
---@field fillCenter boolean
---@field fillMethod integer
---@field fillOrigin integer
---@field fillAmount number
CS.Engine.Image = {}

function CS.Engine.Image:SetNativeSize() end

---@class CS.Engine.Material: CS.Engine.Object
---@overload fun(a1: CS.Engine.Material): CS.Engine.Material
---@field color CS.Engine.Color
CS.Engine.Material = {}

---@param a1 CS.Engine.Material
---@return CS.Engine.Material
function CS.Engine.Material.New(a1) end

---@param a1 string
---@return CS.Engine.Color
function CS.Engine.Material:GetColor(a1) end

---@param a1 string
---@param a2 CS.Engine.Color
function CS.Engine.Material:SetColor(a1, a2) end

---@param a1 string
---@return number
function CS.Engine.Material:GetFloat(a1) end

---@param a1 string
---@param a2 number
function CS.Engine.Material:SetFloat(a1, a2) end

---@param a1 string
---@return boolean
function CS.Engine.Material:HasProperty(a1) end

---@class CS.Engine.Object
---@field name string
CS.Engine.Object = {}

---@return boolean
function CS.Engine.Object:IsNull() end

---@return integer
function CS.Engine.Object:GetInstanceID() end

---@param a1 CS.Engine.Object
function CS.Engine.Object.Destroy(a1) end

---@param a1 CS.Engine.Object
function CS.Engine.Object.DestroyImmediate(a1) end

---@param a1 CS.Engine.Object
function CS.Engine.Object.DontDestroyOnLoad(a1) end

---@param a1 CS.Engine.GameObject
---@param a2 CS.Engine.Transform?
---@return CS.Engine.GameObject
function CS.Engine.Object.Instantiate(a1, a2) end

---@class CS.Engine.ParticleSystem: CS.Engine.Behaviour
---@field isPlaying boolean read-only
---@field particleCount integer read-only
CS.Engine.ParticleSystem = {}

function CS.Engine.ParticleSystem:Play() end

function CS.Engine.ParticleSystem:Stop() end

function CS.Engine.ParticleSystem:Clear() end

---@return boolean
function CS.Engine.ParticleSystem:IsAlive() end

---@class CS.Engine.Physics
---@field DefaultRaycastLayers integer constant
---@field IgnoreRaycastLayer integer constant
---@field AllLayers integer constant
CS.Engine.Physics = {}

---@param a1 CS.Engine.Ray
---@param a2 number?
---@param a3 integer?
---@return CS.Engine.RaycastHit
function CS.Engine.Physics.Raycast(a1, a2, a3) end

---@class CS.Engine.Physics2D
CS.Engine.Physics2D = {}

---@param a1 CS.Engine.Vector2
---@param a2 CS.Engine.Vector2
---@param a3 number?
---@param a4 integer?
---@return CS.Engine.RaycastHit2D
function CS.Engine.Physics2D.Raycast(a1, a2, a3, a4) end

---@param a1 CS.Engine.Ray
---@param a2 number?
---@param a3 integer?
---@return CS.Engine.RaycastHit2D
function CS.Engine.Physics2D.GetRayIntersection(a1, a2, a3) end

---@class CS.Engine.PlayerPrefs
CS.Engine.PlayerPrefs = {}

---@param a1 string
---@param a2 integer?
---@return integer
function CS.Engine.PlayerPrefs.GetInt(a1, a2) end

---@param a1 string
---@param a2 number?
---@return number
function CS.Engine.PlayerPrefs.GetFloat(a1, a2) end

---@param a1 string
---@param a2 string?
---@return string
function CS.Engine.PlayerPrefs.GetString(a1, a2) end

---@param a1 string
---@param a2 integer
function CS.Engine.PlayerPrefs.SetInt(a1, a2) end

---@param a1 string
---@param a2 number
function CS.Engine.PlayerPrefs.SetFloat(a1, a2) end

---@param a1 string
---@param a2 string
function CS.Engine.PlayerPrefs.SetString(a1, a2) end

---@param a1 string
---@return boolean
function CS.Engine.PlayerPrefs.HasKey(a1) end

---@param a1 string
function CS.Engine.PlayerPrefs.DeleteKey(a1) end

---@return boolean
function CS.Engine.PlayerPrefs.Save() end

---@class CS.Engine.PointerEventData
---@field pointerId integer
---@field position CS.Engine.Vector2
---@field delta CS.Engine.Vector2
---@field pressPosition CS.Engine.Vector2
---@field scrollDelta CS.Engine.Vector2
---@field clickCount integer
---@field clickTime number
---@field dragging boolean
---@field eligibleForClick boolean
---@field button integer read-only
---@field pointerEnter CS.Engine.GameObject read-only
---@field pointerPress CS.Engine.GameObject read-only
---@field pointerDrag CS.Engine.GameObject read-only
CS.Engine.PointerEventData = {}

---@class CS.Engine.Quaternion
---@overload fun(): CS.Engine.Quaternion
---@overload fun(a1: number, a2: number, a3: number, a4: number): CS.Engine.Quaternion
---@field x number
---@field y number
---@field z number
---@field w number
---@field eulerAngles CS.Engine.Vector3 read-only
---@field identity CS.Engine.Quaternion read-only (static)
CS.Engine.Quaternion = {}

---@return CS.Engine.Quaternion
---@overload fun(a1: number, a2: number, a3: number, a4: number): CS.Engine.Quaternion
function CS.Engine.Quaternion.New() end

---@param a1 CS.Engine.Vector3
---@return CS.Engine.Vector3
function CS.Engine.Quaternion:Rotate(a1) end

---@param a1 CS.Engine.Vector3
---@return CS.Engine.Quaternion
function CS.Engine.Quaternion.Euler(a1) end

---@class CS.Engine.RawImage: CS.Engine.Graphic
---@field texture CS.Engine.Texture2D
CS.Engine.RawImage = {}

function CS.Engine.RawImage:SetNativeSize() end

---@class CS.Engine.Ray
---@overload fun(): CS.Engine.Ray
---@overload fun(a1: CS.Engine.Vector3, a2: CS.Engine.Vector3): CS.Engine.Ray
---@field origin CS.Engine.Vector3
---@field direction CS.Engine.Vector3
CS.Engine.Ray = {}

---@return CS.Engine.Ray
---@overload fun(a1: CS.Engine.Vector3, a2: CS.Engine.Vector3): CS.Engine.Ray
function CS.Engine.Ray.New() end

---@param a1 number
---@return CS.Engine.Vector3
function CS.Engine.Ray:GetPoint(a1) end

---@class CS.Engine.RaycastHit
---@field point CS.Engine.Vector3
---@field normal CS.Engine.Vector3
---@field distance number
---@field collider CS.Engine.Collider read-only
---@field transform CS.Engine.Transform read-only
---@field hit boolean read-only
CS.Engine.RaycastHit = {}

---@class CS.Engine.RaycastHit2D
---@field point CS.Engine.Vector2
---@field normal CS.Engine.Vector2
---@field distance number
---@field fraction number
---@field collider CS.Engine.Collider2D read-only
---@field transform CS.Engine.Transform read-only
---@field hit boolean read-only
CS.Engine.RaycastHit2D = {}

---@class CS.Engine.RectTransform: CS.Engine.Transform
---@field anchorMin CS.Engine.Vector2
---@field anchorMax CS.Engine.Vector2
---@field anchoredPosition CS.Engine.Vector2
---@field anchoredPosition3D CS.Engine.Vector3
---@field sizeDelta CS.Engine.Vector2
---@field pivot CS.Engine.Vector2
---@field offsetMin CS.Engine.Vector2
---@field offsetMax CS.Engine.Vector2
---@field width number read-only
---@field height number read-only
---@field rectSize CS.Engine.Vector2 read-only
CS.Engine.RectTransform = {}

---@param a1 integer
---@param a2 number
function CS.Engine.RectTransform:SetSizeWithCurrentAnchors(a1, a2) end

---@param a1 integer
---@param a2 number
---@param a3 number
function CS.Engine.RectTransform:SetInsetAndSizeFromParentEdge(a1, a2, a3) end

---@param a1 number
function CS.Engine.RectTransform:SetAnchoredPosX(a1) end

---@param a1 number
function CS.Engine.RectTransform:SetAnchoredPosY(a1) end

---@class CS.Engine.RenderTexture
---@field width integer read-only
---@field height integer read-only
---@field depth integer read-only
---@field colorBuffer CS.Engine.Texture2D read-only
---@field active CS.Engine.RenderTexture (static)
CS.Engine.RenderTexture = {}

---@param a1 integer
---@param a2 integer
---@param a3 integer?
---@return CS.Engine.RenderTexture
function CS.Engine.RenderTexture.GetTemporary(a1, a2, a3) end

---@param a1 CS.Engine.RenderTexture
function CS.Engine.RenderTexture.ReleaseTemporary(a1) end

---@class CS.Engine.RichText: CS.Engine.Text
---@field fontAsset CS.Engine.RichTextFontAsset read-only
---@field material CS.Engine.Material read-only
---@field characterSpacing number
CS.Engine.RichText = {}

---@param a1 number
---@param a2 number
---@return string?
function CS.Engine.RichText:FindIntersectingLink(a1, a2) end

---@class CS.Engine.RichText3D: CS.Engine.RichText
CS.Engine.RichText3D = {}

---@class CS.Engine.RichTextFontAsset: CS.Engine.Object
---@field sourceFontName string read-only
CS.Engine.RichTextFontAsset = {}

---@class CS.Engine.RoutineOperation: CS.Engine.AsyncOperation
---@field status string read-only
---@field cancelled boolean read-only
CS.Engine.RoutineOperation = {}

function CS.Engine.RoutineOperation:Cancel() end

---@class CS.Engine.RoutineResultBool: CS.Engine.RoutineOperation
---@field result boolean read-only
CS.Engine.RoutineResultBool = {}

---@class CS.Engine.RoutineResultGameObject: CS.Engine.RoutineOperation
---@field result CS.Engine.GameObject read-only
CS.Engine.RoutineResultGameObject = {}

---@class CS.Engine.RoutineResultInteger: CS.Engine.RoutineOperation
---@field result integer read-only
CS.Engine.RoutineResultInteger = {}

---@class CS.Engine.RoutineResultNumber: CS.Engine.RoutineOperation
---@field result number read-only
CS.Engine.RoutineResultNumber = {}

---@class CS.Engine.RoutineResultObject: CS.Engine.RoutineOperation
---@field result CS.Engine.Object read-only
CS.Engine.RoutineResultObject = {}

---@class CS.Engine.RoutineResultScene: CS.Engine.RoutineOperation
---@field result CS.Engine.Scene read-only
CS.Engine.RoutineResultScene = {}

---@class CS.Engine.RoutineResultString: CS.Engine.RoutineOperation
---@field result string read-only
CS.Engine.RoutineResultString = {}

---@class CS.Engine.Scene
---@field name string read-only
---@field handle integer read-only
---@field isLoaded boolean read-only
---@field rootCount integer read-only
CS.Engine.Scene = {}

---@return boolean
function CS.Engine.Scene:IsValid() end

---@return CS.Engine.GameObject[]
function CS.Engine.Scene:GetRootGameObjects() end

---@class CS.Engine.SceneManager
---@field sceneCount integer read-only (static)
CS.Engine.SceneManager = {}

---@return CS.Engine.Scene
function CS.Engine.SceneManager.GetActiveScene() end

---@param a1 CS.Engine.Scene
---@return boolean
function CS.Engine.SceneManager.SetActiveScene(a1) end

---@param a1 integer
---@return CS.Engine.Scene
function CS.Engine.SceneManager.GetSceneAt(a1) end

---@param a1 string
---@return CS.Engine.Scene
function CS.Engine.SceneManager.GetSceneByName(a1) end

---@param a1 string
---@param a2 integer?
function CS.Engine.SceneManager.LoadScene(a1, a2) end

---@param a1 string
---@param a2 integer?
---@return CS.Engine.AsyncOperation
function CS.Engine.SceneManager.LoadSceneAsync(a1, a2) end

---@param a1 CS.Engine.Scene
---@return CS.Engine.AsyncOperation
function CS.Engine.SceneManager.UnloadSceneAsync(a1) end

---@class CS.Engine.Screen
---@field width integer read-only (static)
---@field height integer read-only (static)
---@field dpi number read-only (static)
CS.Engine.Screen = {}

---@class CS.Engine.ScrollRect: CS.Engine.Behaviour
---@field content CS.Engine.RectTransform
---@field horizontal boolean
---@field vertical boolean
---@field movementType integer
---@field elasticity number
---@field inertia boolean
---@field decelerationRate number
---@field scrollSensitivity number
---@field viewport CS.Engine.RectTransform
---@field horizontalScrollbar CS.Engine.Scrollbar
---@field verticalScrollbar CS.Engine.Scrollbar
---@field horizontalScrollbarVisibility integer
---@field verticalScrollbarVisibility integer
---@field horizontalScrollbarSpacing number
---@field verticalScrollbarSpacing number
---@field onValueChanged CS.Engine.ScrollRect.ScrollRectEvent read-only
---@field velocity CS.Engine.Vector2
---@field normalizedPosition CS.Engine.Vector2
---@field horizontalNormalizedPosition number
---@field verticalNormalizedPosition number
CS.Engine.ScrollRect = {}

function CS.Engine.ScrollRect:StopMovement() end

---@param a1 CS.Engine.PointerEventData
function CS.Engine.ScrollRect:OnInitializePotentialDrag(a1) end

---@param a1 CS.Engine.PointerEventData
function CS.Engine.ScrollRect:OnBeginDrag(a1) end

---@param a1 CS.Engine.PointerEventData
function CS.Engine.ScrollRect:OnDrag(a1) end

---@param a1 CS.Engine.PointerEventData
function CS.Engine.ScrollRect:OnEndDrag(a1) end

---@param a1 CS.Engine.PointerEventData
function CS.Engine.ScrollRect:OnScroll(a1) end

---@param a1 number
---@param a2 number
---@return CS.Engine.Tween
function CS.Engine.ScrollRect:DOHorizontalNormalizedPos(a1, a2) end

---@param a1 number
---@param a2 number
---@return CS.Engine.Tween
function CS.Engine.ScrollRect:DOVerticalNormalizedPos(a1, a2) end

function CS.Engine.ScrollRect:StopDragMove() end

---@class CS.Engine.ScrollRect.ScrollRectEvent
CS.Engine.ScrollRect.ScrollRectEvent = {}

---@param a1 function
function CS.Engine.ScrollRect.ScrollRectEvent:Add(a1) end

---@param a1 function
---@return boolean
function CS.Engine.ScrollRect.ScrollRectEvent:Remove(a1) end

---@param a1 function
function CS.Engine.ScrollRect.ScrollRectEvent:AddListener(a1) end

---@param a1 function
---@return boolean
function CS.Engine.ScrollRect.ScrollRectEvent:RemoveListener(a1) end

---@param a1 CS.Engine.Vector2
function CS.Engine.ScrollRect.ScrollRectEvent:Invoke(a1) end

function CS.Engine.ScrollRect.ScrollRectEvent:RemoveAllListeners() end

---@class CS.Engine.Scrollbar: CS.Engine.Behaviour
---@field value number
---@field size number
---@field direction integer
---@field handleRect CS.Engine.RectTransform
---@field onValueChanged CS.Engine.Scrollbar.ScrollEvent read-only
CS.Engine.Scrollbar = {}

---@param a1 number
function CS.Engine.Scrollbar:SetValueWithoutNotify(a1) end

---@class CS.Engine.Scrollbar.ScrollEvent
CS.Engine.Scrollbar.ScrollEvent = {}

---@param a1 function
function CS.Engine.Scrollbar.ScrollEvent:Add(a1) end

---@param a1 function
---@return boolean
function CS.Engine.Scrollbar.ScrollEvent:Remove(a1) end

---@param a1 function
function CS.Engine.Scrollbar.ScrollEvent:AddListener(a1) end

---@param a1 function
---@return boolean
function CS.Engine.Scrollbar.ScrollEvent:RemoveListener(a1) end

---@param a1 number
function CS.Engine.Scrollbar.ScrollEvent:Invoke(a1) end

function CS.Engine.Scrollbar.ScrollEvent:RemoveAllListeners() end

---@class CS.Engine.Selectable: CS.Engine.Behaviour
---@field interactable boolean
CS.Engine.Selectable = {}

---@return boolean
function CS.Engine.Selectable:IsInteractable() end

---@class CS.Engine.SphereCollider: CS.Engine.Collider
---@field center CS.Engine.Vector3
---@field radius number
CS.Engine.SphereCollider = {}

---@class CS.Engine.Sprite: CS.Engine.Object
---@field texture CS.Engine.Texture2D read-only
---@field pivot CS.Engine.Vector2 read-only
---@field normalizedPivot CS.Engine.Vector2 read-only
---@field pixelsPerUnit number read-only
---@field size CS.Engine.Vector2 read-only
---@field width number read-only
---@field height number read-only
CS.Engine.Sprite = {}

---@class CS.Engine.SpriteAtlas: CS.Engine.Object
---@field tag string read-only
---@field spriteCount integer read-only
CS.Engine.SpriteAtlas = {}

---@param a1 string
---@return CS.Engine.Sprite
function CS.Engine.SpriteAtlas:GetSprite(a1) end

---@return CS.Engine.Sprite[]
function CS.Engine.SpriteAtlas:GetSprites() end

---@class CS.Engine.SpriteAtlasManager
CS.Engine.SpriteAtlasManager = {}

---@param a1 string
---@param a2 string
---@param a3 function
function CS.Engine.SpriteAtlasManager.GetSprite(a1, a2, a3) end

---@class CS.Engine.SystemInfo
---@field deviceModel string read-only (static)
---@field deviceUniqueIdentifier string read-only (static)
---@field operatingSystem string read-only (static)
CS.Engine.SystemInfo = {}

---@class CS.Engine.Text: CS.Engine.Graphic
---@field text string
---@field font CS.Engine.Font
---@field fontSize integer
---@field fontStyle integer
---@field lineSpacing number
---@field alignment integer
---@field horizontalOverflow integer
---@field verticalOverflow integer
---@field resizeTextForBestFit boolean
CS.Engine.Text = {}

---@param a1 number
---@param a2 number
---@return CS.Engine.Tween
function CS.Engine.Text:DOFade(a1, a2) end

---@class CS.Engine.TextAsset: CS.Engine.Object
---@field text string read-only
---@field bytes string read-only
CS.Engine.TextAsset = {}

---@class CS.Engine.Texture2D: CS.Engine.Object
---@overload fun(a1: integer, a2: integer): CS.Engine.Texture2D
---@field width integer read-only
---@field height integer read-only
---@field wrapMode integer
CS.Engine.Texture2D = {}

---@param a1 integer
---@param a2 integer
---@return CS.Engine.Texture2D
function CS.Engine.Texture2D.New(a1, a2) end

---@param a1 integer
---@param a2 integer
---@return CS.Engine.Color
function CS.Engine.Texture2D:GetPixel(a1, a2) end

---@param a1 integer
---@param a2 integer
---@param a3 CS.Engine.Color
function CS.Engine.Texture2D:SetPixel(a1, a2, a3) end

---@return CS.Engine.Color[]
function CS.Engine.Texture2D:GetPixels() end

---@param a1 CS.Engine.Color[]
function CS.Engine.Texture2D:SetPixels(a1) end

---@param a1 string
---@return boolean
function CS.Engine.Texture2D:LoadImage(a1) end

function CS.Engine.Texture2D:Apply() end

---@return string
function CS.Engine.Texture2D:EncodeToPNGData() end

---@class CS.Engine.Time
---@field deltaTime number read-only (static)
---@field unscaledDeltaTime number read-only (static)
---@field time number read-only (static)
---@field unscaledTime number read-only (static)
---@field realtimeSinceStartup number read-only (static)
---@field timeSinceLevelLoad number read-only (static)
---@field frameCount integer read-only (static)
---@field timeScale number (static)
---@field targetFrameRate integer (static)
---@field fixedDeltaTime number (static)
CS.Engine.Time = {}

---@class CS.Engine.Transform: CS.Engine.Component
---@field localPosition CS.Engine.Vector3
---@field position CS.Engine.Vector3
---@field localRotation CS.Engine.Quaternion
---@field rotation CS.Engine.Quaternion
---@field localEulerAngles CS.Engine.Vector3
---@field eulerAngles CS.Engine.Vector3
---@field localScale CS.Engine.Vector3
---@field lossyScale CS.Engine.Vector3 read-only
---@field parent CS.Engine.Transform
---@field childCount integer read-only
CS.Engine.Transform = {}

---@param a1 integer
---@return CS.Engine.Transform
function CS.Engine.Transform:GetChild(a1) end

---@param a1 string
---@return CS.Engine.Transform
function CS.Engine.Transform:Find(a1) end

---@param a1 CS.Engine.Transform
---@param a2 boolean?
function CS.Engine.Transform:SetParent(a1, a2) end

---@return integer
function CS.Engine.Transform:GetSiblingIndex() end

---@param a1 integer
function CS.Engine.Transform:SetSiblingIndex(a1) end

function CS.Engine.Transform:SetAsFirstSibling() end

function CS.Engine.Transform:SetAsLastSibling() end

---@param a1 CS.Engine.Transform
---@return boolean
function CS.Engine.Transform:IsChildOf(a1) end

---@param a1 CS.Engine.Vector3
---@return CS.Engine.Vector3
function CS.Engine.Transform:TransformPoint(a1) end

---@param a1 CS.Engine.Vector3
---@return CS.Engine.Vector3
function CS.Engine.Transform:InverseTransformPoint(a1) end

---@param a1 CS.Engine.Vector3
---@param a2 number
---@return CS.Engine.Tween
---@overload fun(self: CS.Engine.Transform, a1: number, a2: number): CS.Engine.Tween
function CS.Engine.Transform:DOScale(a1, a2) end

---@param a1 CS.Engine.Vector3
---@param a2 number
---@return CS.Engine.Tween
function CS.Engine.Transform:DOLocalRotate(a1, a2) end

---@param a1 CS.Engine.Vector3
---@param a2 number
---@return CS.Engine.Tween
function CS.Engine.Transform:DOLocalMove(a1, a2) end

---@param a1 CS.Engine.Vector3
---@param a2 number
---@return CS.Engine.Tween
function CS.Engine.Transform:DOMove(a1, a2) end

function CS.Engine.Transform:RemoveChildren() end

---@param a1 CS.Engine.Transform
---@param a2 boolean?
function CS.Engine.Transform:SetTransform(a1, a2) end

---@param a1 number
---@overload fun(self: CS.Engine.Transform, a1: number, a2: number, a3: number)
function CS.Engine.Transform:SetLocalScale(a1) end

---@param a1 number
---@param a2 number
---@param a3 number
function CS.Engine.Transform:SetLocalRotation(a1, a2, a3) end

---@param a1 CS.Engine.Vector3
---@param a2 CS.Engine.Vector3
---@param a3 CS.Engine.Vector3
---@return CS.Engine.Tween
function CS.Engine.Transform:DORotateToPoint(a1, a2, a3) end

---@param a1 number
function CS.Engine.Transform:SetPosX(a1) end

---@param a1 number
function CS.Engine.Transform:SetPosY(a1) end

---@param a1 number
function CS.Engine.Transform:SetPosZ(a1) end

---@param a1 number
---@param a2 number
function CS.Engine.Transform:SetPosXY(a1, a2) end

---@param a1 number
function CS.Engine.Transform:SetLocalPosX(a1) end

---@param a1 number
function CS.Engine.Transform:SetLocalPosY(a1) end

---@param a1 number
function CS.Engine.Transform:SetLocalPosZ(a1) end

---@param a1 number
---@param a2 number
function CS.Engine.Transform:SetLocalPosXY(a1, a2) end

---@param a1 number
function CS.Engine.Transform:SetLocalScaleX(a1) end

---@param a1 number
function CS.Engine.Transform:SetLocalScaleY(a1) end

---@param a1 number
function CS.Engine.Transform:SetLocalScaleXY(a1) end

---@param a1 number
function CS.Engine.Transform:SetLocalRotationZ(a1) end

function CS.Engine.Transform:DestroyAllChildren() end

---@param a1 number
---@return CS.Engine.Tween
function CS.Engine.Transform:DORotateLoop(a1) end

---@class CS.Engine.Tween
---@field isActive boolean read-only
---@field isPlaying boolean read-only
CS.Engine.Tween = {}

---@param a1 boolean?
function CS.Engine.Tween:Kill(a1) end

function CS.Engine.Tween:Complete() end

function CS.Engine.Tween:Pause() end

function CS.Engine.Tween:Play() end

function CS.Engine.Tween:Restart() end

---@param a1 number
function CS.Engine.Tween:SetDelay(a1) end

---@param a1 integer
---@param a2 integer?
function CS.Engine.Tween:SetLoops(a1, a2) end

---@param a1 integer
function CS.Engine.Tween:SetEase(a1) end

---@param a1 boolean
function CS.Engine.Tween:SetUpdate(a1) end

---@param a1 function
function CS.Engine.Tween:OnComplete(a1) end

---@class CS.Engine.Tweens
CS.Engine.Tweens = {}

---@param a1 boolean?
---@return integer
function CS.Engine.Tweens.KillAll(a1) end

---@param a1 CS.Engine.Object
---@param a2 boolean?
---@return integer
function CS.Engine.Tweens.Kill(a1, a2) end

---@return integer
function CS.Engine.Tweens.TotalPlayingTweens() end

---@class CS.Engine.Vector2
---@overload fun(): CS.Engine.Vector2
---@overload fun(a1: number, a2: number): CS.Engine.Vector2
---@field x number
---@field y number
---@field magnitude number read-only
---@field zero CS.Engine.Vector2 read-only (static)
---@field one CS.Engine.Vector2 read-only (static)
CS.Engine.Vector2 = {}

---@return CS.Engine.Vector2
---@overload fun(a1: number, a2: number): CS.Engine.Vector2
function CS.Engine.Vector2.New() end

---@class CS.Engine.Vector3
---@overload fun(): CS.Engine.Vector3
---@overload fun(a1: number, a2: number, a3: number): CS.Engine.Vector3
---@field x number
---@field y number
---@field z number
---@field magnitude number read-only
---@field zero CS.Engine.Vector3 read-only (static)
---@field one CS.Engine.Vector3 read-only (static)
CS.Engine.Vector3 = {}

---@return CS.Engine.Vector3
---@overload fun(a1: number, a2: number, a3: number): CS.Engine.Vector3
function CS.Engine.Vector3.New() end

---@param a1 CS.Engine.Vector3
---@param a2 CS.Engine.Vector3
---@return number
function CS.Engine.Vector3.Distance(a1, a2) end

---@param a1 CS.Engine.Vector3
---@param a2 CS.Engine.Vector3
---@param a3 number
---@return CS.Engine.Vector3
function CS.Engine.Vector3.Lerp(a1, a2, a3) end
