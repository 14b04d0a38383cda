// Progressive form enhancement of the web framework, reduced to what a page
// without a server needs: the form library runs its own (client-side)
// submit handler, which cancels the post; a post it does not cancel has
// nowhere to go and ends as an error result.
type ActionResult =
  | { type: 'success'; status: number; data?: Record<string, unknown> }
  | { type: 'failure'; status: number; data?: Record<string, unknown> }
  | { type: 'redirect'; status: number; location: string }
  | { type: 'error'; status?: number; error: unknown };

type SubmitInput = {
  action: URL;
  formData: FormData;
  formElement: HTMLFormElement;
  controller: AbortController;
  submitter: HTMLElement | null;
  cancel: () => void;
};

type AfterSubmit = (input: {
  action: URL;
  formData: FormData;
  formElement: HTMLFormElement;
  result: ActionResult;
  update: () => Promise<void>;
}) => unknown;

type Submit = (input: SubmitInput) => unknown;

export async function applyAction(_result: ActionResult): Promise<void> {}

export function deserialize(text: string): ActionResult {
  return JSON.parse(text) as ActionResult;
}

export function enhance(formElement: HTMLFormElement, submit: Submit = () => {}): { destroy(): void } {
  async function onSubmit(event: SubmitEvent) {
    event.preventDefault();
    const submitter = event.submitter;
    const formData = new FormData(formElement, submitter);
    const action = new URL(formElement.action || window.location.href);
    let cancelled = false;
    const after = await submit({
      action,
      formData,
      formElement,
      controller: new AbortController(),
      submitter,
      cancel: () => {
        cancelled = true;
      },
    });
    if (cancelled || typeof after !== 'function') return;
    const result: ActionResult = { type: 'error', status: 501, error: new Error('This page has no server to post forms to') };
    await (after as AfterSubmit)({ action, formData, formElement, result, update: async () => {} });
  }
  formElement.addEventListener('submit', onSubmit);
  return { destroy: () => formElement.removeEventListener('submit', onSubmit) };
}
