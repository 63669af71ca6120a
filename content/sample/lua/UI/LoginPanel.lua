-- The login screen: the game's title, an account field and a login button, from the template "LoginPanel" of the
-- bundle "ui/login", placed on the normal layer of the interface.
LoginPanel = {}

local BUNDLE, TEMPLATE, LAYER = "ui/login", "LoginPanel", "UI_Root/NormalRoot"
local LAST_ACCOUNT_KEY = "LAST_ACCOUNT"
local DEFAULT_ACCOUNT = "traveller"

local panel, accountField, loginButton, statusText

local function Find(path, componentType)
    local child = panel.transform:Find(path)
    if not child then error("LoginPanel has no " .. path) end
    return child:GetComponent(componentType)
end

local function Build(template, onLogin)
    local layer = Engine.SceneObject.Find(LAYER)
    panel = template:Instantiate(layer and layer.transform or nil)
    accountField = Find("card/_input_account", "InputField")
    loginButton = Find("card/_btn_login", "Button")
    statusText = Find("card/_txt_status", "Text")
    accountField.text = Util.HasKey(LAST_ACCOUNT_KEY) and Util.GetString(LAST_ACCOUNT_KEY) or DEFAULT_ACCOUNT
    loginButton:AddClick(function()
        local account = accountField.text
        if account == "" then
            LoginPanel.SetStatus("Write an account name first")
            return
        end
        Util.SetString(LAST_ACCOUNT_KEY, account)
        loginButton.interactable = false
        LoginPanel.SetStatus("Logging in...")
        onLogin(account)
    end)
end

-- Loads and builds the panel, then calls onShown(); onLogin(account) is called whenever the button is pressed
-- with an account written.
function LoginPanel.Show(onLogin, onShown)
    if panel then return end
    local resources = LuaHelper.GetResManager()
    resources:AsyncLoadAssetBundle(BUNDLE, function(bundle, message)
        if not bundle then
            Util.LogError("the login screen cannot be loaded: " .. tostring(message))
            return
        end
        Build(resources:LoadPrefab(BUNDLE, TEMPLATE), onLogin)
        onShown()
    end)
end

function LoginPanel.SetStatus(text)
    if statusText then statusText.text = text end
end

-- Lets the player try again after a failed login.
function LoginPanel.Retry(reason)
    LoginPanel.SetStatus(reason)
    if loginButton then loginButton.interactable = true end
end

function LoginPanel.Close()
    if panel then panel:Destroy() end
    panel, accountField, loginButton, statusText = nil, nil, nil, nil
end

return LoginPanel
