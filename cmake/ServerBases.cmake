# The SDK's built-in server bases are build settings, not literals in code. The defaults are
# placeholders; a real build sets them on the cmake command line.
set(SARVENDEL_LOGIN_BASE "https://login.example.invalid" CACHE STRING "Built-in login server base")
set(SARVENDEL_PAY_BASE "https://pay.example.invalid" CACHE STRING "Built-in pay server base")
set(SARVENDEL_TOOL_BASE "https://tool.example.invalid" CACHE STRING "Built-in public-tools server base")
set(SARVENDEL_TRACE_BASE "https://trace.example.invalid" CACHE STRING "Built-in trace server base")
set(SARVENDEL_SERVER_BASE_DEFINITIONS
  SARVENDEL_LOGIN_BASE="${SARVENDEL_LOGIN_BASE}"
  SARVENDEL_PAY_BASE="${SARVENDEL_PAY_BASE}"
  SARVENDEL_TOOL_BASE="${SARVENDEL_TOOL_BASE}"
  SARVENDEL_TRACE_BASE="${SARVENDEL_TRACE_BASE}")
