#include "platform/link_opener.h"

#include "context/app_identity.h"

namespace quill {

namespace {

// A primary-button click without meta or alt, not cancelled by the page, on
// (or inside) a link with an address that opens a new window (target _blank,
// or ctrl/shift held) to a web, mail or telephone address: the web view must
// not follow it; the framework is asked to open it instead. The answer is not
// awaited.
constexpr std::string_view kPageScript = R"JS((() => {
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];
  document.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((node) => node instanceof HTMLAnchorElement);
    if (!link || !link.href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let address;
    try { address = new URL(link.href); } catch { return; }
    if (!schemes.includes(address.protocol)) return;
    event.preventDefault();
    const bridge = window['@GLOBAL@'];
    if (bridge) bridge.invoke('plugin:link-opener|open_url', { url: address.href });
  });
})();)JS";

}  // namespace

PluginSpec link_opener_plugin() {
    std::string script(kPageScript);
    constexpr std::string_view placeholder = "@GLOBAL@";
    script.replace(script.find(placeholder), placeholder.size(), kBridgeGlobal);
    return {"link-opener", std::move(script)};
}

}  // namespace quill
