// The grid's parts, measured in the page: the gap between the toolbar and the
// table head, and whether the first header filter's text fits its box. Runs in
// the page, so it names nothing outside itself; both engines' tests use it.
export function gridLook() {
  const card = document.querySelector('#app [data-slot="card"]');
  const toolbar = card.querySelector(':scope > div');
  const table = card.querySelector('[data-slot="table-container"]');
  const filter = card.querySelector('thead [data-slot="select-trigger"]');
  const value = filter.querySelector('[data-slot="select-value"]');
  return {
    band: Math.round(table.getBoundingClientRect().top - toolbar.getBoundingClientRect().bottom),
    text: value.textContent,
    cut: value.scrollWidth > value.clientWidth + 1 || value.scrollHeight > value.clientHeight + 1 || filter.scrollHeight > filter.clientHeight + 1,
  };
}
